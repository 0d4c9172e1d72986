/*
 * ExistenNotas and Click each build a short-lived ServerNotes from the current connection and
 * Forma, so a change to either property counts from the next call on.
 */
#include "TZNotas.h"

#include "NotesWindow.h"
#include "ServerNotes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Controls.h"

#include <QScopeGuard>

TZNotas::TZNotas(QWidget *parent, const QString &name) : TSpeedButton(parent, name)
{
}

SDCOMConnection &TZNotas::connection() const
{
    if (!m_connection)
        throw Exception(QStringLiteral("%1: no tiene un servidor asignado").arg(objectName()));
    return *m_connection;
}

bool TZNotas::ExistenNotas()
{
    // The server takes the program from the session's log-in.
    return ServerNotes(connection(), QString(), Forma).exist();
}

void TZNotas::Click()
{
    // Declared before the guard and so destroyed after it: the window that was given these notes
    // is freed first.
    ServerNotes notes(connection(), QString(), Forma);
    TFrmNotas *window = TForm::Create<TFrmNotas>(parentForm(this), notes, TituloForma, Usuario);
    const auto freeWindow = qScopeGuard([window] { window->Free(); });
    window->ShowModal();
    TSpeedButton::Click();
}
