/*
 * Exports, paints and prints reports and inspects the PDF results from outside with pdftotext,
 * pdfinfo, pdffonts and qpdf, which have to be installed. The PdfOutput fixture prepares the demo
 * report and fills in the export settings before each of its tests. A failed export must keep the
 * old file, rendering must repeat pixel for pixel, and printing goes through a replaceable printer
 * factory.
 */
#include "DemoReport.h"
#include "ReportTestSupport.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportPrinter.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString pdfText(const QString &fileName)
{
    // The final dash makes pdftotext write to standard output, from where the text is taken.
    return runTool("pdftotext", {"-layout", fileName, "-"});
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A void function, as ASSERT_TRUE requires; a failure leaves only this helper, not the calling
// test. The file is closed on return, before the caller goes on.
void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QImage renderPage(const ReportPage &page)
{
    // Page units are 1/96 inch, so 1.5 pixels per unit makes 144 per inch: an 816 x 1056 page
    // becomes 1224 x 1584 pixels. The dots per metre, 144 / 0.0254, must agree with that scale.
    QImage image((page.size * 1.5).toSize(), QImage::Format_ARGB32);
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::beginPage(painter);
    PagePainter::paintPage(painter, page);
    return image;
}

class PdfOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(demo.report.PrepareReport());
        pdf.fileName = dir.filePath("report.pdf");
        pdf.author = "Autor del informe";
        pdf.subject = "Informe en PDF";
        pdf.title = "Reporte DANE";
    }

    // Declared first, so the number format is in force before the report is built and until the
    // other members are gone.
    FormatSettingsScope settings{colombianSettings()};
    QTemporaryDir dir;
    DemoReport demo;
    PdfExport pdf;
};

} // namespace

TEST_F(PdfOutput, TextReadsBackWithTheFiguresOfEachGroup)
{
    ASSERT_TRUE(demo.report.Export(pdf));
    const QString text = pdfText(pdf.fileName);
    for (const char *expected : {"Compañía del Señor Núñez S.A.", "Página: 1", "Informe del Año 2026 para el Señor",
                                 "NIT: 900.123.456-7", "Ciudad: Bogotá", "Ciudad: Medellín", "Cliente 1000",
                                 "7.407,00", "TOTALES:", "Usuario: señor"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Client 1000 has 1234.5, 2469 and 3703.5: 7407.
    int exitCode = -1;
    // qpdf --check exits with 0 when it finds neither errors nor warnings. Starting from -1 keeps
    // an unset result from passing.
    runTool("qpdf", {"--check", pdf.fileName}, &exitCode);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(PdfOutput, CarriesAuthorSubjectAndEmbeddedFontsWithoutProtection)
{
    demo.report.Export(pdf);
    const QString info = runTool("pdfinfo", {pdf.fileName});
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Autor del informe"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Subject:\\s+Informe en PDF")));
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Reporte DANE")));
    EXPECT_TRUE(info.contains(QRegularExpression("Encrypted:\\s+no")));
    // Letter is 8.5 x 11 inches; turned sideways at 72 points per inch that is 792 x 612.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts \\(letter\\)"))) << "Letter, landscape";
    // Skips the two heading lines of pdffonts. The pattern below reads its columns for embedded,
    // subset and Unicode map, where only subset may be no.
    const QStringList fonts = runTool("pdffonts", {pdf.fileName}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts)
        EXPECT_TRUE(font.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+yes\\b"))) << "embedded, unicode: " << font.toStdString();
}

TEST_F(PdfOutput, ReplacesAnExistingFileAndReportsProgress)
{
    writeFile(pdf.fileName, "old contents");
    QVector<int> progress;
    pdf.onProgress = [&](int done, int total) {
        EXPECT_EQ(total, demo.report.PreparedPages().size());
        progress << done;
    };
    demo.report.Export(pdf);
    EXPECT_TRUE(fileBytes(pdf.fileName).startsWith("%PDF-"));
    // One call per page, the last of them reporting the full count.
    EXPECT_EQ(progress.size(), demo.report.PreparedPages().size());
    EXPECT_EQ(progress.last(), progress.size());
}

TEST_F(PdfOutput, AFailedExportLeavesTheExistingFileUntouched)
{
    writeFile(pdf.fileName, "the good report");
    // Fails once the export is under way; the old contents must stay and no partial file may
    // remain beside them.
    pdf.onProgress = [](int, int) { throw Exception("disk full"); };
    EXPECT_THROW(demo.report.Export(pdf), Exception);
    EXPECT_EQ(fileBytes(pdf.fileName), "the good report");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"report.pdf"})) << "no temporary file is left";

    // Cleared so that the next exception comes from the absent folder, not from the callback.
    pdf.onProgress = nullptr;
    pdf.fileName = dir.filePath("missing/folder/report.pdf");
    try {
        demo.report.Export(pdf);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().startsWith("Cannot create the file \"" + pdf.fileName + "\"")) << error.message().toStdString();
    }
}

TEST(PdfDocumentInfo, OffsetsAfterTheInsertedEntriesStayValid)
{
    QTemporaryDir dir;
    ReportPage page;
    page.size = QSizeF(816, 1056);
    PageText text;
    text.rect = QRectF(96, 96, 400, 20);
    // Parentheses and the backslash are special inside PDF strings, and the accents lie outside
    // ASCII; the text must still read back unchanged.
    text.text = "(paréntesis) \\ y acentos";
    page.items = {text};
    PdfExport pdf;
    pdf.fileName = dir.filePath("one.pdf");
    pdf.author = "A (x) ñ";
    pdf.subject = "S";
    pdf.exportPages({page, page});
    int exitCode = -1;
    // qpdf also reads the cross-reference offsets, which have to account for bytes inserted ahead
    // of the objects they point to.
    const QString check = runTool("qpdf", {"--check", pdf.fileName}, &exitCode);
    EXPECT_EQ(exitCode, 0) << check.toStdString();
    EXPECT_TRUE(runTool("pdfinfo", {pdf.fileName}).contains("A (x) ñ"));
    EXPECT_TRUE(pdfText(pdf.fileName).contains("(paréntesis) \\ y acentos"));
}

TEST(Rendering, TheSamePagesDrawTheSameTwice)
{
    DemoReport demo;
    demo.report.PrepareReport();
    const ReportPage &page = demo.report.PreparedPages().first();
    const QImage first = renderPage(page);
    EXPECT_EQ(first, renderPage(page));
    DemoReport again;
    again.report.PrepareReport();
    // Only the time of the run may differ between two runs.
    ReportPage second = again.report.PreparedPages().first();
    // Both runs must yield the same items in the same order, so the time text can be copied over
    // by index. get_if gives null for items that are not text.
    for (int i = 0; i < second.items.size(); ++i) {
        auto *text = std::get_if<PageText>(&second.items[i]);
        if (text && text->text.startsWith("Hora:"))
            *text = std::get<PageText>(page.items[i]);
    }
    EXPECT_EQ(first, renderPage(second));
}

TEST(Printing, PrintsThePreparedPagesOnTheInstalledPrinter)
{
    QTemporaryDir dir;
    const QString output = dir.filePath("printed.pdf");
    // Printing to a PDF needs no real printer. The factory is set on the class, not on one report,
    // so it is reset after Print.
    ReportPrinter::setFactory([output] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output);
        return printer;
    });
    DemoReport demo;
    EXPECT_FALSE(demo.report.Print()) << "nothing prepared yet";
    demo.report.PrepareReport();
    EXPECT_TRUE(demo.report.Print());
    ReportPrinter::setFactory(nullptr);
    const QString text = pdfText(output);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Compañía del Señor Núñez S.A."))) << text.toStdString();
    EXPECT_TRUE(runTool("pdfinfo", {output}).contains("792 x 612 pts"));
}

// Writes the demo report for review into <build>/samples/.
TEST(Samples, DemoReportPdf)
{
    FormatSettingsScope settings(colombianSettings());
    const QString folder = QStringLiteral(ZORVAN_BINARY_DIR) + "/samples";
    ASSERT_TRUE(QDir().mkpath(folder));
    // 40 client lines of 20 units take 800, more than the 670.88 that an 816-unit page leaves
    // after its 130-unit header and 15.12-unit footer, so a second page is needed.
    DemoReport demo(40, 4);
    demo.report.PrepareReport();
    PdfExport pdf;
    pdf.fileName = folder + "/demo-report.pdf";
    pdf.title = "Reporte de muestra";
    demo.report.Export(pdf);
    EXPECT_GT(demo.report.PreparedPages().size(), 1);
    EXPECT_TRUE(pdfText(pdf.fileName).contains(QString::fromUtf8("Página: 2")));
}
