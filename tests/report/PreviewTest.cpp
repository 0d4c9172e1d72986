#include "DemoReport.h"
#include "ReportTestSupport.h"

#include "platform/report/ReportPreview.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs look once the preview window is modal, then closes it as its close box would.
void whilePreviewIsOpen(std::function<void(ReportPreview &)> look)
{
    QTimer::singleShot(0, [look] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (!preview) {
            ADD_FAILURE() << "no modal preview window";
            return;
        }
        look(*preview);
        preview->Close();
    });
}

void click(ReportPreview &preview, const char *name)
{
    auto *button = preview.findChild<QToolButton *>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

} // namespace

TEST(Preview, TheHookSeesTheWindowBeforeItShows)
{
    DemoReport demo(60, 3);
    bool hooked = false;
    demo.report.OnPreview = [&](Report *sender) {
        hooked = true;
        EXPECT_EQ(sender, &demo.report);
        ReportPreview *window = sender->PreviewForm();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isVisible());
        window->SetBorderIcons(biSystemMenu);
        window->SetCaption("Reporte DANE");
    };
    QString shownCaption;
    whilePreviewIsOpen([&](ReportPreview &preview) {
        shownCaption = preview.Caption();
        EXPECT_FALSE(preview.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(preview.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    });
    demo.report.ShowReport();
    EXPECT_TRUE(hooked);
    EXPECT_EQ(shownCaption, "Reporte DANE");
    EXPECT_EQ(demo.report.PreviewForm(), nullptr) << "the window is gone once closed";
}

TEST(Preview, RunsAsAModalWindowOfTheApplication)
{
    DemoReport demo;
    int begins = 0;
    int ends = 0;
    Application().OnModalBegin = [&](TObject *) { ++begins; };
    Application().OnModalEnd = [&](TObject *) { ++ends; };
    whilePreviewIsOpen([&](ReportPreview &) { EXPECT_EQ(begins - ends, 1); });
    demo.report.ShowReport();
    Application().OnModalBegin = nullptr;
    Application().OnModalEnd = nullptr;
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
}

TEST(Preview, NavigatesPagesAndZooms)
{
    DemoReport demo(60, 3);
    whilePreviewIsOpen([](ReportPreview &preview) {
        const int pages = preview.pageCount();
        ASSERT_GT(pages, 2);
        auto *label = preview.findChild<QLabel *>("lblPage");
        EXPECT_EQ(label->text(), QStringLiteral("1 / %1").arg(pages));
        EXPECT_FALSE(preview.findChild<QToolButton *>("btnPrior")->isEnabled());
        click(preview, "btnNext");
        EXPECT_EQ(preview.currentPage(), 1);
        click(preview, "btnLast");
        EXPECT_EQ(preview.currentPage(), pages - 1);
        EXPECT_FALSE(preview.findChild<QToolButton *>("btnNext")->isEnabled());
        click(preview, "btnPrior");
        EXPECT_EQ(label->text(), QStringLiteral("%1 / %2").arg(pages - 1).arg(pages));
        click(preview, "btnFirst");
        EXPECT_EQ(preview.currentPage(), 0);
        EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
        preview.fitPageWidth();
        const double width = preview.zoom();
        preview.fitWholePage();
        EXPECT_LE(preview.zoom(), width);
        EXPECT_NE(preview.zoom(), 1.0);
    });
    demo.report.ShowReport();
}

TEST(Preview, ExportsThePagesItShowsToAChosenPdf)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("preview.pdf");
    ScriptedDialogs dialogs;
    dialogs.answerFile(fileName);
    DemoReport demo;
    whilePreviewIsOpen([](ReportPreview &preview) { click(preview, "btnExportPdf"); });
    demo.report.ShowReport();
    EXPECT_EQ(dialogs.unscripted(), 0);
    EXPECT_TRUE(runTool("pdftotext", {fileName, "-"}).contains(QString::fromUtf8("Compañía del Señor")));
}
