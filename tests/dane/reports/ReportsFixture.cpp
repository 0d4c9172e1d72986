/*
 * Loads the module for the report tests and lets them look at what it produced. Print jobs are
 * turned into a PDF whose text is read back through the external program pdftotext, and a preview
 * window is inspected and closed from a timer. The printer factory is shared state set through a
 * static call, so TearDown clears it before the module is unloaded.
 */
#include "ReportsFixture.h"

#include "tests/appserver/TestDatabase.h"
#include "dane/UTovrike.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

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
    ReportPrinter::setFactory({});
    ModuleEntryPoints::get().unload();
}

void printIntoPdf(const QString &file)
{
    // The name is captured by value because the factory is called after this function has
    // returned. Each printer it builds gets the same file name.
    ReportPrinter::setFactory([file] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return printer;
    });
}

QString pdfText(const QString &path)
{
    QProcess process;
    // The last "-" sends the text to standard output, where it is read below.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void PreviewWatch::watch()
{
    // The timer fires only while an event loop runs, so watch() is called before the run that
    // opens the preview. It rearms itself until a visible preview is found.
    QTimer::singleShot(10, [this] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<ReportPreview *>(window);
            if (!preview || !preview->isVisible())
                continue;
            ++shown;
            // The window is read before it is closed.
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

