#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/Buttons.h"

class SDCOMConnection;

// The lookup button: it carries what the capture dialog needs (the connection, the SQL lines,
// the columns to return, their titles and the caption) and receives the chosen values. Its
// click runs the bound OnClick, which starts the capture.
class TZPField : public TSpeedButton
{
    Q_OBJECT

public:
    explicit TZPField(QWidget *parent, const QString &name = QString());

    // The connection the lookup query runs on (not owned).
    void SetServidor(SDCOMConnection *connection) { m_connection = connection; }
    SDCOMConnection *Servidor() const { return m_connection; }

    TStringList &SQL() { return m_sql; }
    TStringList &Variables() { return m_variables; } // column names to return
    TStringList &Valores() { return m_values; }      // the chosen row's values, as text
    TStringList &Titulos() { return m_titles; }      // column titles; may be empty
    QString Titulo;                                   // caption of the capture dialog
    QString LookUpField;                              // column whose value the button keeps
    QString LookUpValue;                              // that value, as text
    QString DataBaseName;                             // kept as stored

private:
    SDCOMConnection *m_connection = nullptr;
    TStringList m_sql;
    TStringList m_variables;
    TStringList m_values;
    TStringList m_titles;
};
