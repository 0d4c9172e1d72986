#pragma once

#include "platform/vcl/Buttons.h"

class SDCOMConnection;

// The query button: a glyph button that knows the connection, the program and the user its
// bound OnClick works for.
class TZPQuery : public TSpeedButton
{
    Q_OBJECT

public:
    explicit TZPQuery(QWidget *parent, const QString &name = QString());

    void SetServidor(SDCOMConnection *connection) { m_connection = connection; }
    SDCOMConnection *Servidor() const { return m_connection; }
    QString Programa;
    QString Usuario;

private:
    SDCOMConnection *m_connection = nullptr;
};
