#include "ReportsFixture.h"

#include "TestDatabase.h"
#include "dane/UTovrike.h"
#include "report/ReportPreview.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "suite/mendrel/TZNDBQbe.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ScriptedDialogs.h"
#include "vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <functional>

void LoadedModule::SetUp()
{
    database = &suite.demoDatabase();
    LoadArguments arguments;
    arguments.user = QStringLiteral("ADMIN");
    arguments.token = database->tokenOf(arguments.user);
    arguments.permissions = QStringLiteral("1ASSSSS");
    ASSERT_NE(loadW(arguments), 0u);
    ASSERT_NE(FrmTovrike, nullptr);
    ASSERT_TRUE(output.isValid());
}

void LoadedModule::TearDown()
{
    ModuleEntryPoints::get().unload();
}

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void PreviewWatch::watch()
{
    QTimer::singleShot(10, [this] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<ReportPreview *>(window);
            if (!preview || !preview->isVisible())
                continue;
            ++shown;
            caption = preview->windowTitle();
            onlySystemMenu = !preview->windowFlags().testFlag(Qt::WindowMinimizeButtonHint)
                             && !preview->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
            pages = preview->pageCount();
            preview->close();
            return;
        }
        watch();
    });
}

namespace DaneUser {

void selectAllContracts()
{
    bool accepted = false;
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
    ASSERT_TRUE(accepted);
}

void fillParameters(int reportKind, int levelIndex)
{
    TFrmTovrike &form = *FrmTovrike;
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
    if (outputChoice > 0)
        dialogs.answerFile(path).answer(mrOk);
    FrmTovrike->BitBtnPrelimin->click();
}

} // namespace DaneUser
