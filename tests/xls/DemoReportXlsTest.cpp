/*
 * Prepares a multi-page demo report, exports it to an .xls file and checks that file and the
 * conversion behind it. The fixture repeats the export before each test. One test reads the file
 * back through FreeXL to compare texts and figures. The other converts the prepared pages again in
 * memory to count breaks and pictures, then counts them in LibreOffice's version of the exported
 * file.
 */
#include "tests/report/DemoReport.h"
#include "tests/report/ReportTestSupport.h"

#include "platform/report/xls/PagesToSheet.h"
#include "platform/report/xls/XlsExport.h"
#include "platform/report/xls/XlsWorkbook.h"

#include "XlsReadBack.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

// There must be enough clients to fill more than one page, since the tests look for a second page
// and for breaks.
constexpr int clients = 40;
constexpr int rowsPerClient = 4;

// The demo's rows: client c has the values 1234.5 * (r + 1) + c.
double clientSum(int client)
{
    // For client 17: 1234.5 * (1 + 2 + 3 + 4) = 12345, plus 4 * 17 = 68, gives 12413.
    double sum = 0;
    for (int r = 0; r < rowsPerClient; ++r)
        sum += 1234.5 * (r + 1) + client;
    return sum;
}

struct Position
{
    int row;
    int column;
};

// Searches row by row for a cell whose whole text matches and returns the first one.
std::optional<Position> findText(const FreeXlBook &book, const QString &text)
{
    for (int row = 0; row < book.rowCount(); ++row) {
        for (int column = 0; column < book.columnCount(); ++column) {
            if (book.cell(row, column).text == text)
                return Position{row, column};
        }
    }
    return std::nullopt;
}

// The numbers on a row, left to right.
std::vector<double> numbersOnRow(const FreeXlBook &book, int row)
{
    std::vector<double> numbers;
    for (int column = 0; column < book.columnCount(); ++column) {
        if (const std::optional<double> number = book.number(row, column))
            numbers.push_back(*number);
    }
    return numbers;
}

class DemoReportXls : public testing::Test
{
protected:
    void SetUp() override
    {
        // Stays in force until SetUp returns, so it covers both preparing and exporting.
        const FormatSettingsScope settings(colombianSettings());
        demo.report.PrepareReport();
        // In the build folder rather than a temporary one, so the file is still there after the
        // run.
        const QString folder = QStringLiteral(ZORVAN_BINARY_DIR "/samples");
        ASSERT_TRUE(QDir().mkpath(folder));
        XlsExport xls;
        xls.fileName = folder + QStringLiteral("/demo-report.xls");
        ASSERT_TRUE(demo.report.Export(xls));
        path = xls.fileName;
    }

    DemoReport demo{clients, rowsPerClient};
    QString path;
};

TEST_F(DemoReportXls, FiguresAreNumbersAndTextsAreKept)
{
    FreeXlBook read(path);
    ASSERT_TRUE(read.isOpen());
    EXPECT_TRUE(findText(read, QString::fromUtf8("Compañía del Señor Núñez S.A.")));
    EXPECT_TRUE(findText(read, QString::fromUtf8("Página: 2"))) << "page headers stay";
    EXPECT_TRUE(findText(read, QString::fromUtf8("Usuario: señor"))) << "page footers stay";
    for (int client : {0, 17, clients - 1}) {
        SCOPED_TRACE(client);
        const std::optional<Position> line = findText(read, QStringLiteral("Cliente %1").arg(1000 + client));
        ASSERT_TRUE(line);
        // The row must hold exactly two numbers, the row count and the sum: {4, 12413} for client
        // 17. Exact comparison works because the figures are multiples of 0.5, which doubles add
        // without rounding here.
        EXPECT_EQ(numbersOnRow(read, line->row), (std::vector<double>{rowsPerClient, clientSum(client)}));
    }
    double total = 0;
    for (int client = 0; client < clients; ++client)
        total += clientSum(client);
    const std::optional<Position> totals = findText(read, QStringLiteral("TOTALES:"));
    ASSERT_TRUE(totals);
    EXPECT_EQ(numbersOnRow(read, totals->row), std::vector<double>{total});
}

TEST_F(DemoReportXls, EveryPageStartsAfterAPageBreakWithItsLogo)
{
    const ReportPages &pages = demo.report.PreparedPages();
    ASSERT_GT(pages.size(), 1);
    XlsWorkbook workbook;
    XlsSheet &sheet = workbook.addSheet(QStringLiteral("Hoja1"));
    PagesToSheet(workbook, sheet).write(pages);
    // The first page needs no break before it, so there is one break fewer than pages.
    EXPECT_EQ(sheet.pageBreaks().size(), size_t(pages.size() - 1));
    EXPECT_EQ(workbook.pictures().size(), 1u) << "the logo is stored once";
    EXPECT_EQ(sheet.pictures().size(), size_t(pages.size())) << "and shown in every page header";

    QTemporaryDir dir;
    // Comes after the in-memory checks, so those run even where the rest is skipped.
    const std::optional<QString> flat = convertWithLibreOffice(path, QStringLiteral("fods"), dir.path());
    if (!flat)
        GTEST_SKIP() << "LibreOffice is not installed";
    // The flat XML keeps a page break in a row style, not in the row, so the style names are
    // captured first.
    const QRegularExpression breakStyle(QStringLiteral(
        "<style:style style:name=\"(ro\\d+)\" style:family=\"table-row\">\\s*<style:table-row-properties[^>]*fo:break-before=\"page\""));
    int breaks = 0;
    // Counts the rows that use each style. The closing quote in the search text keeps "ro1" from
    // matching "ro12".
    for (const QRegularExpressionMatch &m : breakStyle.globalMatch(*flat))
        breaks += int(flat->count(QStringLiteral("table:style-name=\"%1\"").arg(m.captured(1))));
    EXPECT_EQ(breaks, pages.size() - 1);
    EXPECT_EQ(flat->count(QLatin1String("<draw:image draw:mime-type=\"image/png\"")), pages.size());
}

} // namespace
