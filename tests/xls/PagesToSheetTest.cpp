/*
 * Checks how laid-out report pages become a spreadsheet: item edges form the grid, items spanning
 * several cells merge, page starts become page breaks and figures stay numbers. Some tests inspect
 * the workbook in memory through convert(); others export an .xls file and read it back with
 * FreeXL or LibreOffice. The pages come from samplePages() or are built by hand where exact
 * positions matter. The LibreOffice checks are skipped where it is not installed.
 */
#include "platform/report/xls/PagesToSheet.h"
#include "platform/report/xls/XlsExport.h"
#include "platform/report/xls/XlsWorkbook.h"

#include "SamplePages.h"
#include "XlsReadBack.h"

#include "platform/rtl/Exceptions.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>
#include <set>

namespace {

// Spreadsheet-mode sample: headings on rows 0 and 1, group g on row 2 + g, totals after them.
constexpr int groups = 7;
// Seven groups at three per page give pages of 3, 3 and 1 groups, and so two breaks.
constexpr int groupsPerPage = 3;
constexpr int firstGroupRow = 2;
// Group names start here and also span column 1, where the totals label begins.
constexpr int nameColumn = 0;
constexpr int totalsLabelColumn = 1;
constexpr int menColumn = 2;
// Five figures per group fill columns 4 to 8, after the men and women in columns 2 and 3.
constexpr int firstFigureColumn = 4;

// The file lies in dir and is deleted with it, so dir must outlive every use of the returned path.
QString exportPages(const ReportPages &pages, const QTemporaryDir &dir, const QString &name = QStringLiteral("pages.xls"))
{
    XlsExport exporter;
    exporter.fileName = dir.filePath(name);
    exporter.exportPages(pages);
    return exporter.fileName;
}

// Keeps the workbook together with the sheet added to it, because the pointer is of use only while
// the workbook lives.
struct Converted
{
    XlsWorkbook workbook;
    XlsSheet *sheet = nullptr;
};

// Built on the heap so that the workbook keeps its address when the result is handed to the
// caller, and sheet stays valid.
std::unique_ptr<Converted> convert(const ReportPages &pages)
{
    auto result = std::make_unique<Converted>();
    result->sheet = &result->workbook.addSheet(QStringLiteral("Hoja1"));
    PagesToSheet(result->workbook, *result->sheet).write(pages);
    return result;
}

// Returns null if the grid cell holds nothing. The pointer leads into a static copy that the next
// call replaces, so use it before calling again.
const XlsSheet::Cell *cellAt(const XlsSheet &sheet, int row, int column)
{
    static std::vector<XlsSheet::Cell> cells;
    cells = sheet.sortedCells();
    for (const XlsSheet::Cell &cell : cells) {
        if (cell.row == row && cell.column == column)
            return &cell;
    }
    return nullptr;
}

// All four edges must match; a larger range that merely covers these cells does not count.
bool hasRange(const XlsSheet &sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    for (const XlsSheet::Range &r : sheet.mergedRanges()) {
        if (r.firstRow == firstRow && r.firstColumn == firstColumn && r.lastRow == lastRow && r.lastColumn == lastColumn)
            return true;
    }
    return false;
}

TEST(PagesToSheet, CellsLandInTheirGridCells)
{
    QTemporaryDir dir;
    FreeXlBook read(exportPages(samplePages(groups, groupsPerPage, false), dir));
    ASSERT_TRUE(read.isOpen());
    struct Expected { int row; int column; const char *text; };
    const Expected headings[] = {
        {0, nameColumn, "Centro de Costos"}, {0, menColumn, "Cantidad Personas"},
        {1, menColumn, "Hombres"},           {1, menColumn + 1, "Mujeres"},
        {0, firstFigureColumn, "Valor Facturado"},
        {0, firstFigureColumn + 4, "Cantidad Dominicales"},
        {firstGroupRow + groups, totalsLabelColumn, "TOTALES:"},
    };
    for (const Expected &e : headings) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(read.cell(e.row, e.column).text, QString::fromUtf8(e.text));
    }
    // Covered cells of merged headings hold nothing.
    EXPECT_EQ(read.cell(1, nameColumn).type, FREEXL_CELL_NULL);
    EXPECT_EQ(read.cell(0, menColumn + 1).type, FREEXL_CELL_NULL);
    for (int g = 0; g < groups; ++g) {
        SCOPED_TRACE(g);
        const int row = firstGroupRow + g;
        // Both markers take the same number, so group 3 reads "103 Centro 103".
        EXPECT_EQ(read.cell(row, nameColumn).text, QStringLiteral("%1 Centro %1").arg(100 + g));
        // Groups 0 and 5 have no men; the zero must still arrive as a number, not as an empty
        // cell.
        EXPECT_EQ(read.number(row, menColumn), g % 5);
        EXPECT_EQ(read.number(row, menColumn + 1), g % 3 + 1);
        for (int f = 0; f < 5; ++f) {
            EXPECT_EQ(read.cell(row, firstFigureColumn + f).type, FREEXL_CELL_DOUBLE);
            EXPECT_EQ(read.number(row, firstFigureColumn + f), groupFigure(g, f));
        }
    }
    // Two heading rows, seven groups and one totals row make 10; page breaks add no rows in this
    // mode.
    EXPECT_EQ(read.rowCount(), firstGroupRow + groups + 1);
}

TEST(PagesToSheet, HeadingsMergeAcrossTheCellsTheySpan)
{
    const auto converted = convert(samplePages(groups, groupsPerPage, false));
    const XlsSheet &sheet = *converted->sheet;
    EXPECT_TRUE(hasRange(sheet, 0, nameColumn, 1, totalsLabelColumn)); // two rows, two columns
    EXPECT_TRUE(hasRange(sheet, 0, menColumn, 0, menColumn + 1));      // over Hombres and Mujeres
    EXPECT_TRUE(hasRange(sheet, 0, firstFigureColumn, 1, firstFigureColumn));
    EXPECT_TRUE(hasRange(sheet, firstGroupRow, nameColumn, firstGroupRow, totalsLabelColumn));
    // "Hombres" fills a single cell, which must not be recorded as a merged range.
    EXPECT_FALSE(hasRange(sheet, 1, menColumn, 1, menColumn));
    // Column widths and row heights are the layout's.
    EXPECT_DOUBLE_EQ(sheet.columnWidths().at(nameColumn), 320);
    EXPECT_DOUBLE_EQ(sheet.columnWidths().at(menColumn), 80);
    EXPECT_DOUBLE_EQ(sheet.rowHeights().at(0), 20);
    EXPECT_DOUBLE_EQ(sheet.rowHeights().at(firstGroupRow), 20);
}

TEST(PagesToSheet, EveryPageBreakBecomesASheetPageBreak)
{
    const auto converted = convert(samplePages(groups, groupsPerPage, false));
    // A break is given as the first row of the new page: 2 + 3 = 5 and 2 + 6 = 8.
    const std::vector<int> expected = {firstGroupRow + groupsPerPage, firstGroupRow + 2 * groupsPerPage};
    EXPECT_EQ(converted->sheet->pageBreaks(), expected);
}

TEST(PagesToSheet, PageHeadersAndFootersAndTheSpaceBetweenAreKept)
{
    // Four groups at two per page make two pages, each with its own page header and footer.
    const ReportPages pages = samplePages(4, 2, true);
    const auto converted = convert(pages);
    const XlsSheet &sheet = *converted->sheet;
    int headings = 0;
    int footers = 0;
    for (const QString &text : sheet.texts()) {
        // Each match adds one. Counting works because repeated texts are expected to keep separate
        // entries in texts().
        headings += text == QLatin1String("NOMINA - Reporte DANE");
        footers += text == QLatin1String("Usuario: ADMIN");
    }
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(footers, 2);
    // The empty stretch above each page footer is a row of its own, holding no cell.
    std::set<int> rowsWithCells;
    for (const XlsSheet::Cell &cell : sheet.sortedCells())
        rowsWithCells.insert(cell.row);
    int emptyRows = 0;
    for (const auto &[row, height] : sheet.rowHeights())
        emptyRows += !rowsWithCells.count(row) && height > 100;
    EXPECT_EQ(emptyRows, 2);
    ASSERT_EQ(sheet.pageBreaks().size(), 1u);
    // The break's value is itself the index of the second page's first row.
    const int secondPage = sheet.pageBreaks().front();
    QStringList firstRowTexts;
    for (const XlsSheet::Cell &cell : sheet.sortedCells()) {
        // A text cell holds an index into texts(), not the text, so its kind is checked before the
        // lookup.
        if (cell.row == secondPage && cell.kind == XlsSheet::Cell::Kind::Text)
            firstRowTexts << sheet.texts()[cell.textIndex];
    }
    EXPECT_EQ(firstRowTexts, QStringList{QStringLiteral("Empresa de Prueba S.A.")})
        << "the second page starts with its page header";
}

TEST(PagesToSheet, FramesAndLinesBecomeBorders)
{
    ReportPage page;
    PageText framed;
    // The item starts at (10, 10) but is expected in row 0, column 0: the margin before the first
    // item takes no row or column.
    framed.rect = QRectF(10, 10, 100, 20);
    framed.text = QStringLiteral("framed");
    framed.frame.sides = FrameSide::Top | FrameSide::Bottom;
    framed.frame.width = 2;
    framed.background = QColor(0xEE, 0xEE, 0xEE);
    page.items.append(framed);
    // Copied and then stripped of frame and background, so any border found on this cell can only
    // come from the line below.
    PageText plain = framed;
    plain.rect = QRectF(10, 50, 100, 20);
    plain.frame = PageFrame();
    plain.background = QColor();
    page.items.append(plain);
    // Runs along the top edge of "plain" at y = 50 over its full width, x = 10 to 110, so it
    // becomes that cell's top border. Width 1 gives a thin border, where the frame's width 2 gives
    // a medium one.
    page.items.append(PageLine{QPointF(10, 50), QPointF(110, 50), 1, Qt::red}); // above "plain"
    const auto converted = convert({page});
    const auto formatOf = [&](int row) {
        const XlsSheet::Cell *cell = cellAt(*converted->sheet, row, 0);
        // ASSERT_NE cannot be used in a lambda that returns a value, so a missing cell is reported
        // here and a default format returned instead of following the null pointer.
        EXPECT_NE(cell, nullptr);
        return cell ? converted->workbook.formats()[cell->format] : XlsCellFormat();
    };
    const XlsCellFormat first = formatOf(0);
    EXPECT_EQ(first.top.style, XlsBorderStyle::Medium);
    EXPECT_EQ(first.bottom.style, XlsBorderStyle::Medium);
    EXPECT_EQ(first.left.style, XlsBorderStyle::None);
    EXPECT_EQ(first.background, QColor(0xEE, 0xEE, 0xEE));
    const XlsCellFormat second = formatOf(2); // row 1 is the empty gap
    EXPECT_EQ(second.top.style, XlsBorderStyle::Thin);
    EXPECT_EQ(second.top.color, QColor(Qt::red));
    EXPECT_FALSE(second.background.isValid());
}

TEST(PagesToSheet, OverlappingTextsKeepTheEarlierOne)
{
    ReportPage page;
    PageText wide;
    wide.rect = QRectF(0, 0, 300, 20);
    wide.text = QStringLiteral("wide");
    PageText later = wide;
    // Lies wholly inside "wide", at x = 100 to 200 in the same row, so it is dropped.
    later.rect = QRectF(100, 0, 100, 20);
    later.text = QStringLiteral("hidden");
    PageText tall = wide;
    // Starts where "wide" ends and reaches down through the second row, where it blocks the right
    // end of "below".
    tall.rect = QRectF(300, 0, 100, 40);
    tall.text = QStringLiteral("tall");
    PageText below = wide;
    // Asks for all four columns, but column 3 is already taken by "tall", so it keeps columns 0 to
    // 2.
    below.rect = QRectF(0, 20, 400, 20);
    below.text = QStringLiteral("cut back");
    // The order matters: an item placed earlier keeps its cells, and a later one gives way.
    page.items = {wide, later, tall, below};
    const auto converted = convert({page});
    const XlsSheet &sheet = *converted->sheet;
    // Columns: [0,100) [100,200) [200,300) [300,400); rows [0,20) [20,40).
    EXPECT_TRUE(hasRange(sheet, 0, 0, 0, 2));
    EXPECT_TRUE(hasRange(sheet, 0, 3, 1, 3));
    EXPECT_TRUE(hasRange(sheet, 1, 0, 1, 2)) << "cut back before the tall cell";
    // Exactly three, so the dropped text left no range behind.
    EXPECT_EQ(sheet.mergedRanges().size(), 3u);
    for (const QString &text : sheet.texts())
        EXPECT_NE(text, QStringLiteral("hidden"));
}

TEST(PagesToSheet, TooWideForASheet)
{
    ReportPage page;
    // 300 adjoining texts, each 3 wide, need 300 columns, while an .xls sheet has room for 256.
    for (int i = 0; i < 300; ++i) {
        PageText cell;
        cell.rect = QRectF(i * 3, 0, 3, 10);
        cell.text = QStringLiteral("x");
        page.items.append(cell);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.xls"));
    {
        // The block closes this file before the export, so the old content is on disk by then.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous report");
    }
    XlsExport exporter;
    exporter.fileName = path;
    EXPECT_THROW(exporter.exportPages({page}), Exception);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous report")) << "a failed export leaves the old file";
    // Nothing but the old file may remain, so a failed export must not leave a partial file beside
    // it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("wide.xls")});
}

TEST(PagesToSheet, DisplayFormatsBecomeNumberFormats)
{
    struct Case { const char *display; const char *sheet; };
    // The digits after the point set the decimals, with two for a bare "%n"; "n" also groups
    // thousands, and the width is ignored. So "%10.3f" gives "0.000". Sheet formats pass through
    // unchanged, while "%s" gives none because it shows text.
    const Case cases[] = {
        {"%2.2n", "#,##0.00"}, {"%n", "#,##0.00"}, {"%.0n", "#,##0"}, {"%10.3f", "0.000"}, {"%d", "0"},
        {"%.1e", "0.0E+00"},   {"#,##0.00", "#,##0.00"}, {"0.00", "0.00"}, {"", ""}, {"%s", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(spreadsheetNumberFormat(QString::fromUtf8(c.display)), QString::fromUtf8(c.sheet));
    }
}

// The figures are shown with the es_CO separators on the pages; the sheet holds the numbers.
TEST(PagesToSheet, NumbersStayNumbersUnderTheColombianLocale)
{
    // Both the Qt default and the C locale are switched, since number formatting may follow either
    // one and would then write a decimal comma.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    // Copied into a string because the next setlocale call may overwrite the buffer it returned.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "es_CO.UTF-8");
    QTemporaryDir dir;
    const ReportPages pages = samplePages(3, 10, false);
    const QString path = exportPages(pages, dir);
    // Restored before the first ASSERT, which could otherwise leave the test with the locale still
    // changed.
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previous);

    // Makes sure the page really shows the figure as formatted text; otherwise finding a number in
    // the sheet would prove nothing about the conversion.
    ASSERT_EQ(std::get<PageText>(pages[0].items[12]).text, shownFigure(groupFigure(0, 0)));
    FreeXlBook read(path);
    EXPECT_EQ(read.cell(firstGroupRow, firstFigureColumn).type, FREEXL_CELL_DOUBLE);
    EXPECT_EQ(read.number(firstGroupRow, firstFigureColumn), groupFigure(0, 0));

    const std::optional<QString> csv = convertWithLibreOffice(path, QStringLiteral("csv"), dir.path());
    if (!csv)
        GTEST_SKIP() << "LibreOffice is not installed";
    const QList<QStringList> rows = parseCsv(*csv);
    ASSERT_GT(rows.size(), firstGroupRow);
    // QString::number ignores the default locale and writes a decimal point; value() gives an
    // empty string if the row is too short, so the check fails rather than reading past the end.
    EXPECT_EQ(rows[firstGroupRow].value(firstFigureColumn), QString::number(groupFigure(0, 0), 'g', 15));
}

// The sample as a person gets it, read by LibreOffice: numbers, merged headings, page breaks.
TEST(PagesToSheet, SampleOpensInLibreOffice)
{
    // The samples stay in the build folder after the run; only the converted copies go into the
    // temporary folder.
    const QString samples = QStringLiteral(ZORVAN_BINARY_DIR "/samples");
    QDir().mkpath(samples);
    XlsExport exporter;
    exporter.fileName = samples + QStringLiteral("/dane-centro-costos.xls");
    exporter.exportPages(samplePages(groups, groupsPerPage, false));
    // The same exporter writes a second file, this time with page headers and footers. The checks
    // below read only the first one.
    exporter.fileName = samples + QStringLiteral("/dane-centro-costos-paginas.xls");
    exporter.exportPages(samplePages(groups, groupsPerPage, true));

    QTemporaryDir dir;
    const QString path = samples + QStringLiteral("/dane-centro-costos.xls");
    const std::optional<QString> csv = convertWithLibreOffice(path, QStringLiteral("csv"), dir.path());
    if (!csv)
        GTEST_SKIP() << "LibreOffice is not installed";
    const QList<QStringList> rows = parseCsv(*csv);
    // The count must be 2 + 7 + 1 = 10, so sheet row numbers can index the CSV rows directly.
    ASSERT_EQ(rows.size(), firstGroupRow + groups + 1);
    EXPECT_EQ(rows[0].value(menColumn), QStringLiteral("Cantidad Personas"));
    EXPECT_EQ(rows[firstGroupRow + 1].value(firstFigureColumn + 1), QString::number(groupFigure(1, 1), 'g', 15));

    const std::optional<QString> flat = convertWithLibreOffice(path, QStringLiteral("fods"), dir.path());
    // The CSV conversion has already worked, so a missing result here is a failure and no reason
    // to skip.
    ASSERT_TRUE(flat);
    // Merged headings: "Centro de Costos" two by two, "Cantidad Personas" over two columns.
    EXPECT_TRUE(flat->contains(QRegularExpression(
        QStringLiteral("number-columns-spanned=\"2\" table:number-rows-spanned=\"2\"[^>]*>\\s*<text:p>Centro de Costos"))));
    EXPECT_TRUE(flat->contains(QRegularExpression(
        QStringLiteral("number-columns-spanned=\"2\" table:number-rows-spanned=\"1\"[^>]*>\\s*<text:p>Cantidad Personas"))));
    // Each manual break is a row style that starts a page; the rows using it are the breaks.
    const QRegularExpression breakStyle(QStringLiteral(
        "<style:style style:name=\"(ro\\d+)\" style:family=\"table-row\">\\s*<style:table-row-properties[^>]*fo:break-before=\"page\""));
    QStringList breakStyles;
    for (const QRegularExpressionMatch &m : breakStyle.globalMatch(*flat))
        breakStyles << m.captured(1);
    // Without this, an expression that matched nothing would show up only as a wrong count.
    ASSERT_FALSE(breakStyles.isEmpty());
    int breaks = 0;
    for (const QString &style : breakStyles)
        breaks += int(flat->count(QStringLiteral("table:style-name=\"%1\"").arg(style)));
    // Three pages, so two rows start a new one.
    EXPECT_EQ(breaks, 2);
}

} // namespace
