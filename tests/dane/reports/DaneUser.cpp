/*
 * Operates the report form the way a user does, through its buttons, radio groups and edit fields.
 * A test selects the contracts, fills in the parameters and then requests the output. Everything
 * acts on the global FrmTovrike, which must exist beforehand.
 */
#include "DaneUser.h"

#include "dane/UTovrike.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>

namespace DaneUser {

void selectAllContracts()
{
    bool accepted = false;
    // Click() below does not return while the dialog is open, so the acceptance is queued first
    // and runs from the event loop. Until the dialog is visible, it tries again every 10 ms; once
    // it has clicked, it sets no further timer.
    const std::function<void()> acceptWhenShown = [&accepted, &acceptWhenShown] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("FrmQbeSeleccion") && window->isVisible()) {
                window->findChild<QAbstractButton *>(QStringLiteral("BtnAceptar"))->click();
                accepted = true;
                return;
            }
        }
        QTimer::singleShot(10, acceptWhenShown);
    };
    QTimer::singleShot(0, acceptWhenShown);
    FrmTovrike->DBQbe1->Click();
    if (!accepted)
        throw Exception(QStringLiteral("The selection dialog did not show"));
}

void fillParameters(int reportKind, int levelIndex)
{
    TFrmTovrike &form = *FrmTovrike;
    // Dates are written in the current global short format rather than a fixed one, so the fields
    // follow the application's settings. The period is the whole of March 2024.
    const QString &format = FormatSettings::global().shortDateFormat;
    form.RGTipo->SetItemIndex(reportKind);
    form.RGOrigen->SetItemIndex(1);
    form.RGNiveles->SetItemIndex(levelIndex);
    form.EdtFecProc->setText(FormatDateTime(format, EncodeDate(2024, 3, 31)));
    form.EdtFecInic->setText(FormatDateTime(format, EncodeDate(2024, 3, 1)));
    form.EdtFecFina->setText(FormatDateTime(format, EncodeDate(2024, 3, 31)));
    form.EdtCodProtFact->setText(QStringLiteral("10"));
    form.EdtCodProtSuel->setText(QStringLiteral("20"));
    form.EdtCodProtHoOr->setText(QStringLiteral("30"));
    form.EdtCodProtHoEx->setText(QStringLiteral("40"));
    form.EdtCodProtHoDo->setText(QStringLiteral("50"));
}

void requestOutput(int outputChoice, const QString &path, ScriptedDialogs &dialogs)
{
    FrmTovrike->RgpGenerar->SetItemIndex(outputChoice);
    // Choice 0 needs no answers and ignores the path. For the others, the file name and then the
    // OK are queued before the click, because the dialogs come up while it is running.
    if (outputChoice > 0)
        dialogs.answerFile(path).answer(mrOk);
    FrmTovrike->BitBtnPrelimin->click();
}

} // namespace DaneUser
