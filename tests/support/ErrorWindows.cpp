/*
 * Polls the application's top-level windows every 5 ms. The event loop drives the timer, so
 * windows that block their caller in a nested loop are reached too.
 */
#include "ErrorWindows.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QRegularExpression>

ErrorWindows::ErrorWindows()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { dismissOpenWindows(); });
    m_timer.start();
}

void ErrorWindows::dismissOpenWindows()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<TForm *>(widget);
        if (!form || form->objectName() != QLatin1String("FrmZulError") || !form->isVisible())
            continue;
        auto labelText = [form](const char *name) {
            const auto *label = form->findControl<TLabel>(QString::fromLatin1(name));
            return label ? label->Caption() : QString();
        };
        Shown seen;
        seen.title = form->Caption();
        // The kind is the one character in parentheses ending the label: "Aviso (A)" gives "A".
        // Without a match it is empty.
        seen.kind = QRegularExpression(QStringLiteral("\\((.)\\)$")).match(labelText("LblTipo")).captured(1);
        seen.message = labelText("LblMensaje");
        shown << seen;
        // Clicked last, once the texts have been copied out of the form.
        form->findControl<TBitBtn>(QStringLiteral("BtnAceptar"))->click();
    }
}
