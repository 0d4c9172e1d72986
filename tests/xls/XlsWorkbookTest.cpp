/*
 * Writes small workbooks to a temporary folder and checks what independent readers make of them.
 * Cell contents are read through FreeXlBook, while formats, pictures, page breaks and very long
 * texts go through LibreOffice, whose CSV or flat XML is searched as text; those parts are skipped
 * where it is not installed. Sheet limits and format ids are checked without any file. Where a
 * book is read back, the temporary folder is declared before the reader, so the file is closed
 * before the folder is removed.
 */
#include "platform/report/xls/XlsWorkbook.h"

#include "XlsReadBack.h"

#include "platform/rtl/Exceptions.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// Returns the full path so the call can be passed straight to a reader. The folder must outlive
// that reader, since its destructor deletes the file.
QString writeBook(const XlsWorkbook &book, const QTemporaryDir &dir, const QString &name = QStringLiteral("book.xls"))
{
    const QString path = dir.filePath(name);
    book.save(path);
    return path;
}

// 536870911 and -536870912 are the ends of the signed 30-bit range that the compact number record
// of the format can hold; their neighbours one step further must take another form. The comparison
// is exact, with no tolerance, and a cell that is not numeric gives an empty optional, which
// equals no number.
TEST(XlsWorkbook, NumbersReadBackExactly)
{
    // Whole numbers, hundredths and numbers of full precision take different record forms.
    const double numbers[] = {0, 1, -1, 42, 536870911, 536870912, -536870912, -536870913, 1e15,
                              0.5, 1234.56, -0.01, 12.34, 1.0 / 3, 3.14159265358979,
                              1e-300, std::numeric_limits<double>::max(), 123456789.12};
    XlsWorkbook book;
    XlsSheet &sheet = book.addSheet(QStringLiteral("Hoja1"));
    for (int i = 0; i < int(std::size(numbers)); ++i)
        sheet.writeNumber(i, 0, numbers[i]);
    QTemporaryDir dir;
    FreeXlBook read(writeBook(book, dir));
    // Ends the test here, as the reads below would otherwise go through a null handle.
    ASSERT_TRUE(read.isOpen());
    for (int i = 0; i < int(std::size(numbers)); ++i) {
        SCOPED_TRACE(numbers[i]);
        ASSERT_EQ(read.number(i, 0), numbers[i]);
    }
}

TEST(XlsWorkbook, TextsReadBackAsSharedStrings)
{
    const QString texts[] = {
        QStringLiteral("Centro de Costos"),
        QStringLiteral("Página: 1"),           // fits one byte per character
        QStringLiteral("Ω ≠ € 日本"),          // needs two bytes per character
        QStringLiteral("line one\nline two"),
        QStringLiteral("Centro de Costos"),    // shared with the first
    };
    XlsWorkbook book;
    XlsSheet &sheet = book.addSheet(QStringLiteral("Hoja1"));
    for (int i = 0; i < int(std::size(texts)); ++i)
        sheet.writeText(0, i, texts[i]);
    QTemporaryDir dir;
    FreeXlBook read(writeBook(book, dir));
    ASSERT_TRUE(read.isOpen());
    for (int i = 0; i < int(std::size(texts)); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const FreeXlBook::Cell cell = read.cell(0, i);
        // The type matters as well as the text: it shows that the string came from the shared
        // table and was not stored in the cell itself.
        EXPECT_EQ(cell.type, FREEXL_CELL_SST_TEXT);
        EXPECT_EQ(cell.text, texts[i]);
    }
}

// Enough text to fill several records, with texts split across record ends in both widths.
TEST(XlsWorkbook, LongStringTableContinuesAcrossRecords)
{
    XlsWorkbook book;
    XlsSheet &sheet = book.addSheet(QStringLiteral("Hoja1"));
    QStringList texts;
    // The number in front makes each text distinct, so none is merged with another. Lengths run
    // from 0 to 96 and every third text needs two bytes per character, so record ends fall at
    // varied places in both widths.
    for (int i = 0; i < 3000; ++i) {
        const QChar fill = i % 3 == 0 ? QChar(0x3A9) : QChar('a' + i % 26);
        texts << QStringLiteral("%1 ").arg(i) + QString(i % 97, fill);
    }
    // 8000 bytes and 4003 * 2 = 8006 bytes both stay below the 8224 bytes a record can hold, so
    // neither text touches more than two records, which FreeXL still reads correctly.
    texts << QString(8000, QLatin1Char('x')) << QString(4000, QChar(0x20AC)) + QStringLiteral("end");
    for (int i = 0; i < texts.size(); ++i)
        sheet.writeText(i, 0, texts[i]);
    QTemporaryDir dir;
    FreeXlBook read(writeBook(book, dir));
    ASSERT_TRUE(read.isOpen());
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(read.cell(i, 0).text, texts[i]);
    }
}

// FreeXL misreads a text that runs over three records or more; LibreOffice reads it.
TEST(XlsWorkbook, TextsOverManyRecordsReadBackInLibreOffice)
{
    XlsWorkbook book;
    XlsSheet &sheet = book.addSheet(QStringLiteral("Hoja1"));
    // 20003 bytes and 12003 * 2 = 24006 bytes both exceed two full records of 8224, so each text
    // covers at least three. The short texts around them show whether the strings next to a long
    // one survive.
    const QString texts[] = {QStringLiteral("before"), QString(20000, QLatin1Char('x')) + QStringLiteral("end"),
                             QString(12000, QChar(0x20AC)) + QStringLiteral("end"), QStringLiteral("after")};
    for (int i = 0; i < int(std::size(texts)); ++i)
        sheet.writeText(i, 0, texts[i]);
    QTemporaryDir dir;
    const std::optional<QString> csv = convertWithLibreOffice(writeBook(book, dir), QStringLiteral("csv"), dir.path());
    if (!csv)
        GTEST_SKIP() << "LibreOffice is not installed";
    const QList<QStringList> rows = parseCsv(*csv);
    // A failed conversion arrives as an empty string, hence zero rows, and stops here before
    // rows[i] is indexed.
    ASSERT_EQ(rows.size(), int(std::size(texts)));
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(rows[i].value(0), texts[i]) << "row " << i;
}

TEST(XlsWorkbook, EverySheetKeepsItsOwnCells)
{
    XlsWorkbook book;
    for (int s = 0; s < 3; ++s) {
        XlsSheet &sheet = book.addSheet(QStringLiteral("Sheet %1").arg(s + 1));
        sheet.writeText(0, 0, QStringLiteral("sheet %1").arg(s + 1));
        // The number moves along a diagonal: B3 on the second sheet, D-free C4 on the third, where
        // it is 21. A cell written to the wrong sheet would therefore show up.
        sheet.writeNumber(s + 1, s, s * 10.5);
    }
    QTemporaryDir dir;
    FreeXlBook read(writeBook(book, dir));
    ASSERT_TRUE(read.isOpen());
    ASSERT_EQ(read.sheetCount(), 3);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // sheetName() takes an index, but rowCount(), cell() and number() read the selected sheet,
        // so this has to come first.
        read.selectSheet(s);
        EXPECT_EQ(read.sheetName(s), QStringLiteral("Sheet %1").arg(s + 1));
        // The last used row is s + 1, counted from 0, so the sheet has s + 2 rows.
        EXPECT_EQ(read.rowCount(), s + 2);
        EXPECT_EQ(read.cell(0, 0).text, QStringLiteral("sheet %1").arg(s + 1));
        EXPECT_EQ(read.number(s + 1, s), s * 10.5);
    }
}

TEST(XlsWorkbook, LastWriteOfACellWins)
{
    XlsWorkbook book;
    XlsSheet &sheet = book.addSheet(QStringLiteral("Hoja1"));
    // The two writes differ in type, so a leftover text would make number() return nothing.
    sheet.writeText(2, 3, QStringLiteral("first"));
    sheet.writeNumber(2, 3, 7);
    QTemporaryDir dir;
    FreeXlBook read(writeBook(book, dir));
    EXPECT_EQ(read.number(2, 3), 7);
}

// A number format must not make readers take a number for a date or a text.
TEST(XlsWorkbook, FormattedNumbersStayNumbers)
{
    XlsWorkbook book;
    XlsSheet &sheet = book.addSheet(QStringLiteral("Hoja1"));
    const QString formats[] = {QStringLiteral("#,##0.00"), QStringLiteral("0.00"), QStringLiteral("#,##0.000"),
                               QStringLiteral("0")};
    for (int i = 0; i < int(std::size(formats)); ++i) {
        XlsCellFormat format;
        format.numberFormat = formats[i];
        format.font.bold = i % 2 == 1;
        format.background = QColor(0x12, 0x34, 0x56 + i);
        format.top = {XlsBorderStyle::Thin, Qt::black};
        // Each value keeps a fraction of .5, even under the format "0" that shows none. The check
        // thus covers the stored number, not the displayed one, and expects a double.
        sheet.writeNumber(i, 0, 1234.5 + i, book.addFormat(format));
    }
    QTemporaryDir dir;
    FreeXlBook read(writeBook(book, dir));
    for (int i = 0; i < int(std::size(formats)); ++i) {
        SCOPED_TRACE(formats[i].toStdString());
        EXPECT_EQ(read.cell(i, 0).type, FREEXL_CELL_DOUBLE);
        EXPECT_EQ(read.number(i, 0), 1234.5 + i);
    }
}

// The style LibreOffice gives the cell holding value, from its flat document XML.
QString cellStyle(const QString &flat, const QString &value)
{
    // Takes the first cell with this value, so the caller must write values that are unique in the
    // document. The closing quote keeps 1 from matching 12, and [^>]* keeps the match inside one
    // tag.
    const QRegularExpression cell(QStringLiteral("<table:table-cell table:style-name=\"(ce\\d+)\"[^>]*office:value=\"%1\"")
                                      .arg(QRegularExpression::escape(value)));
    const QString name = cell.match(flat).captured(1);
    if (name.isEmpty())
        return QString();
    // Cuts from the style's opening tag to its closing tag, so attributes of other styles cannot
    // satisfy a check. An empty result makes the caller's contains() checks fail.
    const qsizetype start = flat.indexOf(QStringLiteral("<style:style style:name=\"%1\"").arg(name));
    return start < 0 ? QString() : flat.mid(start, flat.indexOf(QLatin1String("</style:style>"), start) - start);
}

// What a reader shows of the formats: font, alignment, fill, frame lines and number format; up to 56
// distinct colours come out exactly.
TEST(XlsWorkbook, FormatsReadBackInLibreOffice)
{
    XlsWorkbook book;
    XlsSheet &sheet = book.addSheet(QStringLiteral("Hoja1"));
    XlsCellFormat format;
    format.font.family = QStringLiteral("Liberation Serif");
    format.font.pointSize = 12;
    format.font.bold = true;
    format.font.italic = true;
    format.font.color = QColor(0x80, 0x10, 0x20);
    format.numberFormat = QStringLiteral("#,##0.00");
    format.horizontal = XlsHorizontalAlignment::Center;
    format.vertical = XlsVerticalAlignment::Top;
    format.wrap = true;
    format.background = QColor(0x12, 0x34, 0x56);
    format.top = {XlsBorderStyle::Thin, Qt::black};
    format.bottom = {XlsBorderStyle::Medium, QColor(0xAA, 0, 0)};
    sheet.writeNumber(0, 0, 1234.5, book.addFormat(format));
    const int colours = 52; // with black, the font, fill and border colours above: 56
    for (int i = 0; i < colours; ++i) {
        XlsCellFormat fill;
        // Red runs from 1 to 154 in steps of 3, so all 52 fills differ from each other and from
        // the four colours used above.
        fill.background = QColor(3 * i + 1, 200, 100);
        // The value i + 1 is the key by which cellStyle() finds this cell again; 1234.5 in the
        // first row cannot collide with it.
        sheet.writeNumber(1, i, i + 1, book.addFormat(fill));
    }
    QTemporaryDir dir;
    const std::optional<QString> flat = convertWithLibreOffice(writeBook(book, dir), QStringLiteral("fods"), dir.path());
    if (!flat)
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString style = cellStyle(*flat, QStringLiteral("1234.5"));
    const char *expected[] = {
        "fo:background-color=\"#123456\"", "fo:border-top=\"0.74pt solid #000000\"",
        "fo:border-bottom=\"1.76pt solid #aa0000\"", "fo:border-left=\"none\"", "fo:wrap-option=\"wrap\"",
        "style:vertical-align=\"top\"", "fo:text-align=\"center\"", "fo:color=\"#801020\"",
        "style:font-name=\"Liberation Serif\"", "fo:font-size=\"12pt\"", "fo:font-style=\"italic\"",
        "fo:font-weight=\"bold\"",
    };
    for (const char *attribute : expected)
        EXPECT_TRUE(style.contains(QLatin1String(attribute))) << attribute << " in " << style.toStdString();
    // The cell style just names its number format, such as N followed by digits; the definition is
    // a separate element, looked up next.
    const QString numberStyle = QRegularExpression(QStringLiteral("style:data-style-name=\"(N\\d+)\"")).match(style).captured(1);
    const qsizetype numbers = flat->indexOf(QStringLiteral("<number:number-style style:name=\"%1\">").arg(numberStyle));
    // Without a definition the 300 characters examined below would not belong to this format, so
    // the test ends here.
    ASSERT_GE(numbers, 0);
    EXPECT_TRUE(flat->mid(numbers, 300).contains(
        QLatin1String("number:decimal-places=\"2\" number:min-decimal-places=\"2\" number:min-integer-digits=\"1\" number:grouping=\"true\"")));
    for (int i = 0; i < colours; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(cellStyle(*flat, QString::number(i + 1)).contains(
            QStringLiteral("fo:background-color=\"%1\"").arg(QColor(3 * i + 1, 200, 100).name())));
    }
}

TEST(XlsWorkbook, EqualFormatsShareOneId)
{
    XlsWorkbook book;
    XlsCellFormat bold;
    bold.font.bold = true;
    const int id = book.addFormat(bold);
    EXPECT_EQ(book.addFormat(bold), id);
    // The default format is id 0 even though another format was added before it.
    EXPECT_EQ(book.addFormat(XlsCellFormat()), 0);
    // Changing a single field must be enough for a new id; otherwise two cells would share a
    // format that fits just one of them.
    bold.numberFormat = QStringLiteral("0.00");
    EXPECT_NE(book.addFormat(bold), id);
}

// Noise does not compress: a noisy picture spans several records.
QByteArray pngPicture(int width, int height, const QColor &color, bool noisy = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    // The fixed seed gives the same noise, and so the same PNG bytes, on every run.
    QRandomGenerator random(7);
    for (int y = 0; noisy && y < height; ++y) {
        // The high byte is forced to 0xFF because random bits would otherwise land in the unused
        // alpha part of the pixel.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Pictures are stored once however often they are shown, on any sheet; cell readers are not
// disturbed by the drawing records.
TEST(XlsWorkbook, PicturesShowOverTheirCells)
{
    XlsWorkbook book;
    const QByteArray logo = pngPicture(96, 48, Qt::blue);
    const int id = book.addPicture(logo);
    // Adding equal bytes again returns the first id instead of storing a second copy.
    EXPECT_EQ(book.addPicture(logo), id);
    const QByteArray noise = pngPicture(120, 120, Qt::red, true);
    // Guards the test itself: above 3 * 8224 = 24672 bytes the picture needs at least four
    // records, which is the case to be covered.
    ASSERT_GT(noise.size(), 3 * 8224);
    const int other = book.addPicture(noise);
    EXPECT_NE(other, id);
    XlsSheet &first = book.addSheet(QStringLiteral("Uno"));
    // first is still used below, so addSheet() must leave references to earlier sheets valid.
    XlsSheet &second = book.addSheet(QStringLiteral("Dos"));
    for (XlsSheet *sheet : {&first, &second}) {
        // A width of 96 and a height of 48 come out as one inch by half an inch, the picture size
        // looked for at the end.
        sheet->setColumnWidth(0, 96);
        sheet->setRowHeight(0, 48);
        sheet->writeText(1, 0, QStringLiteral("below the picture"));
        sheet->insertPicture(id, {0, 0, 0, 0, 0, 0, 1, 1});
    }
    second.insertPicture(other, {2, 1, 0.5, 0.5, 3, 2, 0, 0});
    QTemporaryDir dir;
    const QString path = writeBook(book, dir);
    {
        // The inner block closes the FreeXL reader before LibreOffice opens the same file. These
        // checks also run where LibreOffice is absent.
        FreeXlBook read(path);
        read.selectSheet(1);
        EXPECT_EQ(read.cell(1, 0).text, QStringLiteral("below the picture"));
    }
    const std::optional<QString> flat = convertWithLibreOffice(path, QStringLiteral("fods"), dir.path());
    if (!flat)
        GTEST_SKIP() << "LibreOffice is not installed";
    // The logo on both sheets plus the noise on the second make three shown pictures.
    EXPECT_EQ(flat->count(QLatin1String("<draw:frame")), 3);
    EXPECT_EQ(flat->count(QLatin1String("<draw:image draw:mime-type=\"image/png\"")), 3);
    QList<QByteArray> images;
    const QRegularExpression data(QStringLiteral("<office:binary-data>([^<]*)</office:binary-data>"));
    // fromBase64() skips characters outside the alphabet by default, so line breaks within the
    // data do no harm. The list can hold the logo twice, which is why the checks below use
    // contains().
    for (const QRegularExpressionMatch &m : data.globalMatch(*flat))
        images << QByteArray::fromBase64(m.captured(1).toLatin1());
    EXPECT_TRUE(images.contains(noise)) << "the long picture comes back byte for byte";
    EXPECT_TRUE(images.contains(logo));
    // One inch by half an inch, as the cell it covers.
    EXPECT_TRUE(flat->contains(QRegularExpression(QStringLiteral("svg:width=\"(0\\.99|1\\.0)\\d*in\" svg:height=\"0\\.(49|5)"))));
}

// A sheet holds at most 1026 page breaks; the ones beyond are left out, the cells all stay.
TEST(XlsWorkbook, PageBreaksUpToTheSheetsLimit)
{
    XlsWorkbook book;
    const int counts[] = {1, 1026, 1100};
    for (int count : counts) {
        XlsSheet &sheet = book.addSheet(QStringLiteral("Breaks %1").arg(count));
        // Row 0 does not count, so rows 1 to count give exactly count breaks: 1, 1026 at the
        // limit, and 1100, of which 74 are dropped.
        for (int row = 0; row <= count; ++row) {
            // The distinct number in each row keeps LibreOffice from folding equal rows into one
            // repeated element, which would upset the count of breaks.
            sheet.writeNumber(row, 0, row);
            sheet.insertPageBreak(row); // the one at row 0 means nothing
        }
    }
    QTemporaryDir dir;
    const QString path = writeBook(book, dir);
    {
        FreeXlBook read(path);
        // Sheet 2 is the one with 1100 breaks; its last row lies beyond the limit, yet its cell
        // must be there.
        read.selectSheet(2);
        EXPECT_EQ(read.number(1100, 0), 1100);
    }
    const std::optional<QString> flat = convertWithLibreOffice(path, QStringLiteral("fods"), dir.path());
    if (!flat)
        GTEST_SKIP() << "LibreOffice is not installed";
    // In the flat XML a page break belongs to a row style, and several such styles may exist.
    // Their names are gathered first, then their uses are counted in each sheet.
    QStringList breakStyles;
    const QRegularExpression breakStyle(QStringLiteral(
        "<style:style style:name=\"(ro\\d+)\" style:family=\"table-row\">\\s*<style:table-row-properties[^>]*fo:break-before=\"page\""));
    for (const QRegularExpressionMatch &m : breakStyle.globalMatch(*flat))
        breakStyles << m.captured(1);
    // The space after the name leaves out tags such as table:table-row. The first part is the text
    // before any sheet, so three sheets give four parts and sheet i is tables[i + 1].
    const QStringList tables = flat->split(QStringLiteral("<table:table "));
    ASSERT_EQ(tables.size(), 4);
    const int expected[] = {1, 1026, 1026};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(counts[i]);
        int breaks = 0;
        // The closing quote keeps ro1 from also counting ro10.
        for (const QString &style : breakStyles)
            breaks += int(tables[i + 1].count(QStringLiteral("table:style-name=\"%1\"").arg(style)));
        EXPECT_EQ(breaks, expected[i]);
    }
}

TEST(XlsSheet, GridLimits)
{
    struct Case { int row; int column; bool valid; };
    // Rows run from 0 to 65535 and columns from 0 to 255; the cases take both ends and one step
    // past each.
    const Case cases[] = {
        {0, 0, true}, {65535, 255, true}, {65536, 0, false}, {0, 256, false}, {-1, 0, false}, {0, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        XlsSheet sheet(QStringLiteral("Hoja1"));
        if (c.valid)
            EXPECT_NO_THROW(sheet.writeNumber(c.row, c.column, 1));
        else
            EXPECT_THROW(sheet.writeNumber(c.row, c.column, 1), Exception);
    }
    XlsSheet sheet(QStringLiteral("Hoja1"));
    // The longest allowed text passes and one character more throws, which pins the limit from
    // both sides.
    EXPECT_NO_THROW(sheet.writeText(0, 0, QString(XlsSheet::maxTextLength, QLatin1Char('a'))));
    EXPECT_THROW(sheet.writeText(0, 0, QString(XlsSheet::maxTextLength + 1, QLatin1Char('a'))), Exception);
}

TEST(XlsSheet, SheetNames)
{
    struct Case { QString name; bool valid; };
    // Names of 1 to 31 characters pass, accented letters included; an empty name, 32 characters, a
    // slash, brackets or a question mark throw.
    const Case cases[] = {
        {QStringLiteral("Hoja1"), true},        {QString(31, QLatin1Char('n')), true},
        {QString(32, QLatin1Char('n')), false}, {QString(), false},
        {QStringLiteral("a/b"), false},         {QStringLiteral("[x]"), false},
        {QStringLiteral("what?"), false},       {QStringLiteral("Página"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (c.valid)
            EXPECT_NO_THROW(XlsSheet{c.name});
        else
            EXPECT_THROW(XlsSheet{c.name}, Exception);
    }
    // Uniqueness ignores case and is checked by addSheet(), since a sheet on its own knows nothing
    // of the others.
    XlsWorkbook book;
    book.addSheet(QStringLiteral("Datos"));
    EXPECT_THROW(book.addSheet(QStringLiteral("DATOS")), Exception);
}

TEST(XlsWorkbook, SaveReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xls"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    XlsWorkbook book;
    book.addSheet(QStringLiteral("Hoja1")).writeText(0, 0, QStringLiteral("new"));
    book.save(path);
    FreeXlBook read(path);
    EXPECT_EQ(read.cell(0, 0).text, QStringLiteral("new"));
    // Nothing but the report may remain in the folder, so a temporary or backup file left behind
    // by save() fails the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.xls")});
}

TEST(XlsWorkbook, SaveFailureNamesTheFile)
{
    QTemporaryDir dir;
    // The subfolder is never created, so the save must fail, and the message has to carry the full
    // path.
    const QString path = dir.filePath(QStringLiteral("missing/report.xls"));
    XlsWorkbook book;
    book.addSheet(QStringLiteral("Hoja1"));
    try {
        book.save(path);
        // Reached when save() does not throw; FAIL() then records the failure and leaves the test.
        FAIL() << "no exception";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
    }
    // A workbook without sheets is refused as well, and the refusal must not leave a file behind.
    XlsWorkbook empty;
    EXPECT_THROW(empty.save(dir.filePath(QStringLiteral("empty.xls"))), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.xls"))));
}

} // namespace
