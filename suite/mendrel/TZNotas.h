#pragma once

#include "platform/vcl/Buttons.h"

class SDCOMConnection;

// The notes button of a form. ExistenNotas asks the server whether the form has notes; a click
// opens the notes window, where the user reads, adds and deletes the form's notes, then runs
// the bound OnClick.
class TZNotas : public TSpeedButton
{
    Q_OBJECT

public:
    explicit TZNotas(QWidget *parent, const QString &name = QString());

    void SetServidor(SDCOMConnection *connection) { m_connection = connection; }
    SDCOMConnection *Servidor() const { return m_connection; }
    QString Usuario;     // the user code, shown in the window
    QString TituloForma; // the form's title
    QString Forma;       // the form's component name; the server keeps notes by it

    // Raises Exception when no connection is set, or the server's error.
    bool ExistenNotas();

    void Click() override;

private:
    SDCOMConnection &connection() const;

    SDCOMConnection *m_connection = nullptr;
};
