/*
 * Turns an in-memory workbook into the bytes of an .xls file and saves it. Formats, texts and
 * pictures are gathered first, because the workbook's global records precede the sheets and hold
 * the tables that cells refer to by index. The globals are then written with blank sheet offsets,
 * and each offset is filled in when its sheet is reached. A sheet writer emits one sheet's records
 * in a fixed order, translating the sheet's own text numbers to shared-string indexes. The
 * finished stream is wrapped in a compound document and written through a temporary file.
 */
#include "XlsWorkbook.h"

#include "BiffStream_p.h"
#include "CompoundDocument_p.h"
#include "XlsDrawing_p.h"
#include "XlsStyles_p.h"

#include "platform/rtl/Exceptions.h"

#include <QCryptographicHash>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// BIFF8 record type numbers. A reader picks the layout of the data by this number, so a type and
// the order of the fields written under it must change together.
constexpr uint16_t recordBof = 0x0809;
constexpr uint16_t recordEof = 0x000A;
constexpr uint16_t recordCodePage = 0x0042;
constexpr uint16_t recordWindow1 = 0x003D;
constexpr uint16_t recordDateMode = 0x0022;
constexpr uint16_t recordBoundSheet = 0x0085;
constexpr uint16_t recordSst = 0x00FC;
constexpr uint16_t recordExtSst = 0x00FF;
constexpr uint16_t recordContinue = 0x003C;
constexpr uint16_t recordDefaultRowHeight = 0x0225;
constexpr uint16_t recordWsBool = 0x0081;
constexpr uint16_t recordHorizontalPageBreaks = 0x001B;
constexpr uint16_t recordDefColWidth = 0x0055;
constexpr uint16_t recordColInfo = 0x007D;
constexpr uint16_t recordDimensions = 0x0200;
constexpr uint16_t recordRow = 0x0208;
constexpr uint16_t recordNumber = 0x0203;
constexpr uint16_t recordRk = 0x027E;
constexpr uint16_t recordLabelSst = 0x00FD;
constexpr uint16_t recordBlank = 0x0201;
constexpr uint16_t recordWindow2 = 0x023E;
constexpr uint16_t recordMergedCells = 0x00E5;

constexpr uint16_t defaultRowHeightTwips = 255;
// By BIFF8 convention XF records 0 to 14 are style formats and 15 is the default cell format, used
// here for rows and columns as a whole.
constexpr uint16_t defaultCellXf = 15;
// Limits of the format's lists in one sheet.
constexpr int maxPageBreaks = 1026;
// A range takes 8 bytes, so a full record holds 2 + 1026 * 8 = 8210 bytes, within BIFF8's limit of
// 8224.
constexpr int mergedRangesPerRecord = 1026;
constexpr int rowsPerBlock = 32;

// A length in 1/96 inch is 15 twips.
uint16_t twipsOf(double length)
{
    // A length of 20 gives 300 twips. The cap keeps the value within 15 bits, as the top bit of
    // the height field in a ROW record is a flag.
    return uint16_t(std::min<long>(std::lround(length * 15), 0x7FFF));
}

// Column widths count 1/256 of the width of the digit zero of the default font (7 units,
// plus 5 units of cell padding, for Arial 10).
uint16_t columnWidthOf(double length)
{
    // Below one character plus padding the width scales linearly, and both branches give 1 at 12,
    // so there is no jump. A length of 6 gives 0.5 characters, stored as 128; 75 gives 10
    // characters, stored as 2560.
    const double characters = length < 12 ? length / 12 : (length - 5) / 7;
    return uint16_t(std::min<long>(std::lround(characters * 256), 0xFFFF));
}

// The 30-bit compact form of a number when it holds the number exactly.
std::optional<uint32_t> compactNumber(double value)
{
    // The two lowest bits of the result say how to read the other 30: bit 1 marks an integer
    // instead of the top of a double, bit 0 a value to be divided by 100. A signed 30-bit integer
    // runs from -2^29 to 2^29 - 1.
    constexpr double limit = 536870912.0; // 2^29
    const auto integral = [&](double v) { return v == std::floor(v) && v >= -limit && v < limit; };
    // Negative zero would pass the integer test and lose its sign, so it is left to the full
    // NUMBER record.
    if (value == 0 && std::signbit(value))
        return std::nullopt;
    // 100 becomes 100 * 4 + 2 = 402. The cast to unsigned comes before the shift so that negative
    // numbers keep their two's complement bits.
    if (integral(value))
        return (uint32_t(int32_t(value)) << 2) | 0x2;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // When the low 34 bits are zero, the upper 30 bits hold the whole double, and the two flag
    // bits come out as zero by themselves. 0.5 is stored this way as 0x3FE00000.
    if ((bits & 0x3FFFFFFFFull) == 0)
        return uint32_t(bits >> 32);
    const double hundredfold = value * 100;
    // Dividing back proves that the reader will get the same double. 0.1 gives 10 and is stored as
    // 10 * 4 + 3 = 43, while 1.1 * 100 is slightly more than 110 in binary and falls through to
    // NUMBER.
    if (integral(hundredfold) && hundredfold / 100 == value)
        return (uint32_t(int32_t(hundredfold)) << 2) | 0x3;
    return std::nullopt;
}

// Opens a substream: kind 0x0005 is the workbook globals, 0x0010 a worksheet. An EOF record closes
// it.
void writeBof(BiffStream &stream, uint16_t kind)
{
    stream.beginRecord(recordBof);
    stream.writeU16(0x0600); // BIFF8
    stream.writeU16(kind);
    stream.writeU16(0x0DBB); // build
    stream.writeU16(0x07CC); // year
    stream.writeU32(0);      // file history
    stream.writeU32(0x0006); // lowest version that reads the file
    stream.endRecord();
}

void writeEmptyRecord(BiffStream &stream, uint16_t type)
{
    stream.beginRecord(type);
    stream.endRecord();
}

void writeU16Record(BiffStream &stream, uint16_t type, uint16_t value)
{
    stream.beginRecord(type);
    stream.writeU16(value);
    stream.endRecord();
}

// The shared strings: each distinct text once, in order of first use.
class SharedStrings
{
public:
    int indexOf(const QString &text)
    {
        // Counted on repeats too, since SST states the total number of uses beside the number of
        // distinct texts. Adding "a", "b", "a" returns 0, 1, 0 and leaves 3 references to 2 texts.
        ++m_references;
        const auto found = m_indexes.constFind(text);
        if (found != m_indexes.constEnd())
            return found.value();
        m_indexes.insert(text, int(m_texts.size()));
        m_texts.push_back(text);
        return int(m_texts.size() - 1);
    }

    // SST, split into CONTINUE records where full, then its lookup table EXTSST.
    void write(BiffStream &stream) const
    {
        // At least 8 texts share a lookup entry, and more when needed to keep to 128 entries. 2000
        // texts give 16 per entry and 125 entries, so EXTSST stays small enough for one record.
        const int perBucket = std::max<int>(8, int((m_texts.size() + 127) / 128));
        std::vector<std::pair<uint32_t, uint16_t>> buckets;
        // Taken before the record begins, so that the offsets in the lookup table count from the
        // start of the record and not from its data. It has to move along with each CONTINUE.
        qsizetype recordStart = stream.position();
        stream.beginRecord(recordSst);
        stream.writeU32(m_references);
        stream.writeU32(uint32_t(m_texts.size()));
        const auto startContinue = [&] {
            stream.endRecord();
            recordStart = stream.position();
            stream.beginRecord(recordContinue);
        };
        for (size_t i = 0; i < m_texts.size(); ++i) {
            const QString &text = m_texts[i];
            const bool compressed = BiffStream::fitsInOneByte(text);
            const int charSize = compressed ? 1 : 2;
            // The length and flags stay with the first character.
            if (stream.recordSize() + 3 + charSize > BiffStream::maxRecordData)
                startContinue();
            // Noted only after a possible switch to a new record; otherwise the entry would point
            // to the end of the previous record instead of at the text.
            if (i % perBucket == 0)
                buckets.emplace_back(uint32_t(stream.position()), uint16_t(stream.position() - recordStart));
            stream.writeU16(uint16_t(text.size()));
            stream.writeU8(compressed ? 0 : 1);
            int written = 0;
            while (written < text.size()) {
                // Room is counted in whole characters, so a two-byte character is never cut in
                // half: 5 bytes left hold 2 wide characters and the last byte stays unused.
                int room = (BiffStream::maxRecordData - stream.recordSize()) / charSize;
                if (room == 0) {
                    startContinue();
                    stream.writeU8(compressed ? 0 : 1); // the rest of a split text says its width again
                    // One byte less than a full record, for the flag byte just written.
                    room = (BiffStream::maxRecordData - 1) / charSize;
                }
                const int count = std::min<int>(room, int(text.size()) - written);
                stream.writeCharacters(text, written, count, compressed);
                written += count;
            }
        }
        stream.endRecord();

        stream.beginRecord(recordExtSst);
        stream.writeU16(uint16_t(perBucket));
        for (const auto &[position, offset] : buckets) {
            stream.writeU32(position);
            stream.writeU16(offset);
            stream.writeU16(0);
        }
        stream.endRecord();
    }

private:
    // Maps a text to its place in m_texts; the two grow together, and the place is the index that
    // cells store.
    QHash<QString, int> m_indexes;
    std::vector<QString> m_texts;
    uint32_t m_references = 0;
};

// Writes one worksheet substream.
class SheetWriter
{
public:
    // The stream, sheet, styles and text indexes are kept by reference and must outlive the
    // writer. textIndexes translates this sheet's own text numbers to shared-string indexes.
    SheetWriter(BiffStream &stream, const XlsSheet &sheet, const XlsStyles &styles,
                const std::vector<int> &textIndexes, bool active, std::function<void()> writeDrawing)
        : m_stream(stream), m_sheet(sheet), m_styles(styles), m_textIndexes(textIndexes),
          m_active(active), m_writeDrawing(std::move(writeDrawing)), m_cells(sheet.sortedCells())
    {
    }

    // The calls follow the order of records in a worksheet substream. Drawings come after the
    // cells and before the window settings, which is why they are passed in as a callback.
    void write()
    {
        writeBof(m_stream, 0x0010);
        writeSheetDefaults();
        writePageBreaks();
        writeColumns();
        writeDimensions();
        writeRowsAndCells();
        m_writeDrawing();
        writeWindow();
        writeMergedRanges();
        writeEmptyRecord(m_stream, recordEof);
    }

private:
    void writeSheetDefaults()
    {
        m_stream.beginRecord(recordDefaultRowHeight);
        m_stream.writeU16(0);
        m_stream.writeU16(defaultRowHeightTwips);
        m_stream.endRecord();
        writeU16Record(m_stream, recordWsBool, 0x04C1);
    }

    void writePageBreaks()
    {
        // A copy, because entries are removed from it below.
        std::vector<int> breaks = m_sheet.pageBreaks();
        // A break before the first row means nothing.
        std::erase(breaks, 0);
        if (breaks.empty())
            return;
        // Breaks past the limit are dropped and the first 1026 in the list are kept.
        if (int(breaks.size()) > maxPageBreaks)
            breaks.resize(maxPageBreaks);
        m_stream.beginRecord(recordHorizontalPageBreaks);
        m_stream.writeU16(uint16_t(breaks.size()));
        for (int row : breaks) {
            m_stream.writeU16(uint16_t(row));
            m_stream.writeU16(0);
            m_stream.writeU16(XlsSheet::maxColumns - 1);
        }
        m_stream.endRecord();
    }

    void writeColumns()
    {
        writeU16Record(m_stream, recordDefColWidth, 8);
        for (const auto &[column, width] : m_sheet.columnWidths()) {
            m_stream.beginRecord(recordColInfo);
            // First and last column of the range are the same: one record is written per column
            // with a width of its own.
            m_stream.writeU16(uint16_t(column));
            m_stream.writeU16(uint16_t(column));
            m_stream.writeU16(columnWidthOf(width));
            m_stream.writeU16(defaultCellXf);
            m_stream.writeU16(0);
            m_stream.writeU16(0);
            m_stream.endRecord();
        }
    }

    // The end row and end column are one past the last used. Cells at row 2, column 1 and row 4,
    // column 3 give rows 2 to 5 and columns 1 to 4. Without cells the starting values of -1 turn
    // into 0, so the record is all zeros.
    void writeDimensions()
    {
        int lastRow = -1;
        int firstColumn = XlsSheet::maxColumns;
        int lastColumn = -1;
        for (const XlsSheet::Cell &cell : m_cells) {
            lastRow = std::max(lastRow, cell.row);
            firstColumn = std::min(firstColumn, cell.column);
            lastColumn = std::max(lastColumn, cell.column);
        }
        m_stream.beginRecord(recordDimensions);
        // The cells are sorted by row, so the front one has the lowest; the first column needs the
        // scan above.
        m_stream.writeU32(m_cells.empty() ? 0 : uint32_t(m_cells.front().row));
        m_stream.writeU32(uint32_t(lastRow + 1));
        m_stream.writeU16(m_cells.empty() ? 0 : uint16_t(firstColumn));
        m_stream.writeU16(uint16_t(lastColumn + 1));
        m_stream.writeU16(0);
        m_stream.endRecord();
    }

    // Rows go in blocks of 32: the ROW records of the block, then its cells.
    void writeRowsAndCells()
    {
        // Cells and row heights are walked side by side, as a row may have either or both. This
        // relies on both being in ascending row order.
        const auto &heights = m_sheet.rowHeights();
        auto height = heights.begin();
        size_t cell = 0;
        while (cell < m_cells.size() || height != heights.end()) {
            // maxRows stands for a list that has run out: it lies past the last valid row, so the
            // other list wins the minimum.
            const int nextRow = std::min(cell < m_cells.size() ? m_cells[cell].row : XlsSheet::maxRows,
                                         height != heights.end() ? height->first : XlsSheet::maxRows);
            // Row 40 gives (40 / 32 + 1) * 32 = 64, the end of the block of rows 32 to 63. Blocks
            // without cells or heights are skipped, as the next one starts from the next used row.
            const int blockEnd = (nextRow / rowsPerBlock + 1) * rowsPerBlock;
            const size_t blockFirstCell = cell;
            while (true) {
                const int cellRow = cell < m_cells.size() ? m_cells[cell].row : XlsSheet::maxRows;
                const int heightRow = height != heights.end() ? height->first : XlsSheet::maxRows;
                const int row = std::min(cellRow, heightRow);
                if (row >= blockEnd)
                    break;
                // For a row that has only a height, rowEnd stays equal to cell and the row is
                // written with an empty cell range.
                size_t rowEnd = cell;
                while (rowEnd < m_cells.size() && m_cells[rowEnd].row == row)
                    ++rowEnd;
                const std::optional<double> rowHeight =
                    heightRow == row ? std::optional<double>(height->second) : std::nullopt;
                writeRow(row, cell, rowEnd, rowHeight);
                cell = rowEnd;
                if (heightRow == row)
                    ++height;
            }
            // Cells wait until the block's ROW records are out, hence the index remembered in
            // blockFirstCell.
            for (size_t i = blockFirstCell; i < cell; ++i)
                writeCell(m_cells[i]);
        }
    }

    void writeRow(int row, size_t firstCell, size_t endCell, std::optional<double> height)
    {
        m_stream.beginRecord(recordRow);
        m_stream.writeU16(uint16_t(row));
        m_stream.writeU16(firstCell < endCell ? uint16_t(m_cells[firstCell].column) : 0);
        // One past the last column. Taking the ends of the range works only because cells within a
        // row are sorted by column.
        m_stream.writeU16(firstCell < endCell ? uint16_t(m_cells[endCell - 1].column + 1) : 0);
        m_stream.writeU16(height ? twipsOf(*height) : defaultRowHeightTwips);
        m_stream.writeU16(0);
        m_stream.writeU16(0);
        // Bit 8 is always set; bit 6 marks a height of its own.
        m_stream.writeU16(height ? 0x0140 : 0x0100);
        m_stream.writeU16(defaultCellXf);
        m_stream.endRecord();
    }

    void writeCell(const XlsSheet::Cell &cell)
    {
        const uint16_t xf = m_styles.xfIndex(cell.format);
        switch (cell.kind) {
        case XlsSheet::Cell::Kind::Number:
            // The compact record takes 4 bytes for the value where NUMBER takes 8.
            if (const std::optional<uint32_t> compact = compactNumber(cell.number)) {
                beginCell(recordRk, cell, xf);
                m_stream.writeU32(*compact);
            } else {
                beginCell(recordNumber, cell, xf);
                m_stream.writeDouble(cell.number);
            }
            break;
        case XlsSheet::Cell::Kind::Text:
            beginCell(recordLabelSst, cell, xf);
            // cell.textIndex counts within the sheet; the file needs the index in the
            // workbook-wide table.
            m_stream.writeU32(uint32_t(m_textIndexes[cell.textIndex]));
            break;
        case XlsSheet::Cell::Kind::Blank:
            beginCell(recordBlank, cell, xf);
            break;
        }
        m_stream.endRecord();
    }

    // Leaves the record open: writeCell appends the value, if there is one, and ends the record.
    void beginCell(uint16_t type, const XlsSheet::Cell &cell, uint16_t xf)
    {
        m_stream.beginRecord(type);
        m_stream.writeU16(uint16_t(cell.row));
        m_stream.writeU16(uint16_t(cell.column));
        m_stream.writeU16(xf);
    }

    void writeWindow()
    {
        m_stream.beginRecord(recordWindow2);
        // Grid lines, headings, zeros, outline symbols; the active sheet is selected and shown.
        m_stream.writeU16(m_active ? 0x06B6 : 0x00B6);
        m_stream.writeU16(0);
        m_stream.writeU16(0);
        m_stream.writeU16(0x40);
        m_stream.writeU16(0);
        m_stream.writeU16(0);
        m_stream.writeU16(0);
        m_stream.writeU16(0);
        m_stream.writeU16(0);
        m_stream.endRecord();
    }

    void writeMergedRanges()
    {
        const auto &ranges = m_sheet.mergedRanges();
        // 2500 ranges give records of 1026, 1026 and 448; without ranges no record is written.
        for (size_t first = 0; first < ranges.size(); first += mergedRangesPerRecord) {
            const size_t count = std::min<size_t>(mergedRangesPerRecord, ranges.size() - first);
            m_stream.beginRecord(recordMergedCells);
            m_stream.writeU16(uint16_t(count));
            for (size_t i = first; i < first + count; ++i) {
                m_stream.writeU16(uint16_t(ranges[i].firstRow));
                m_stream.writeU16(uint16_t(ranges[i].lastRow));
                m_stream.writeU16(uint16_t(ranges[i].firstColumn));
                m_stream.writeU16(uint16_t(ranges[i].lastColumn));
            }
            m_stream.endRecord();
        }
    }

    BiffStream &m_stream;
    const XlsSheet &m_sheet;
    const XlsStyles &m_styles;
    const std::vector<int> &m_textIndexes;
    bool m_active;
    std::function<void()> m_writeDrawing;
    std::vector<XlsSheet::Cell> m_cells;
};

} // namespace

XlsWorkbook::XlsWorkbook()
{
    // Takes id 0 for the default format, so this must stay the first format added.
    addFormat(XlsCellFormat());
}

XlsWorkbook::~XlsWorkbook() = default;

XlsSheet &XlsWorkbook::addSheet(const QString &name)
{
    // Excel treats sheet names that differ only in case as the same.
    for (const auto &sheet : m_sheets) {
        if (sheet->name().compare(name, Qt::CaseInsensitive) == 0)
            throw Exception(QStringLiteral("The workbook already has a sheet named \"%1\"").arg(name));
    }
    // The sheet sits behind a pointer, so references returned earlier stay valid when the vector
    // grows.
    m_sheets.push_back(std::make_unique<XlsSheet>(name));
    return *m_sheets.back();
}

int XlsWorkbook::addFormat(const XlsCellFormat &format)
{
    // Looked up before the limit is checked, so a known format can still be asked for when the
    // table is full. The default format counts towards the 4,000.
    const auto found = m_formatIds.constFind(format);
    if (found != m_formatIds.constEnd())
        return found.value();
    // Excel 97-2003 opens at most 4,000 cell formats.
    if (m_formats.size() >= 4000)
        throw Exception(QStringLiteral("The workbook has more cell formats than the format allows"));
    m_formats.push_back(format);
    m_formatIds.insert(format, int(m_formats.size() - 1));
    return int(m_formats.size() - 1);
}

int XlsWorkbook::addPicture(const QByteArray &png)
{
    // The digest serves as the key, which keeps whole pictures out of the hash. It is taken over
    // the PNG bytes, so one image encoded in two ways is stored twice.
    const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Md5);
    const auto found = m_pictureIds.constFind(digest);
    if (found != m_pictureIds.constEnd())
        return found.value();
    m_pictures.push_back(png);
    m_pictureIds.insert(digest, int(m_pictures.size() - 1));
    return int(m_pictures.size() - 1);
}

QByteArray XlsWorkbook::toBiff() const
{
    // XlsStyles keeps pointers to formats, so m_formats must not change while it is in use.
    const XlsStyles styles(m_formats);
    SharedStrings strings;
    // One list per sheet, in the order of m_sheets. It must be complete before the globals are
    // written, because the string table comes before the first sheet.
    std::vector<std::vector<int>> textIndexes;
    for (const auto &sheet : m_sheets) {
        std::vector<int> &indexes = textIndexes.emplace_back();
        indexes.reserve(sheet->texts().size());
        for (const QString &text : sheet->texts())
            indexes.push_back(strings.indexOf(text));
    }

    std::vector<const XlsSheet *> sheets;
    for (const auto &sheet : m_sheets)
        sheets.push_back(sheet.get());
    const XlsDrawing drawing(m_pictures, sheets);

    BiffStream stream;
    writeBof(stream, 0x0005);
    writeU16Record(stream, recordCodePage, 0x04B0); // UTF-16
    stream.beginRecord(recordWindow1);
    for (uint16_t value : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        stream.writeU16(value);
    stream.endRecord();
    writeU16Record(stream, recordDateMode, 0);
    styles.write(stream);
    std::vector<qsizetype> sheetOffsetFields;
    for (const auto &sheet : m_sheets) {
        stream.beginRecord(recordBoundSheet);
        // Remembers where the offset field lies, since the sheets' positions depend on the size of
        // the globals still to come.
        sheetOffsetFields.push_back(stream.position());
        stream.writeU32(0); // set once the sheet's position is known
        stream.writeU8(0);  // visible
        stream.writeU8(0);  // worksheet
        stream.writeString8(sheet->name());
        stream.endRecord();
    }
    drawing.writeGroup(stream);
    strings.write(stream);
    writeEmptyRecord(stream, recordEof);

    for (size_t i = 0; i < m_sheets.size(); ++i) {
        // The current position is where the sheet's BOF will go, so the patch has to come before
        // the sheet is written.
        stream.patchU32(sheetOffsetFields[i], uint32_t(stream.position()));
        SheetWriter(stream, *m_sheets[i], styles, textIndexes[i], i == 0,
                    [&] { drawing.writeSheet(stream, int(i)); }).write();
    }
    return stream.data();
}

QByteArray XlsWorkbook::toFile() const
{
    if (m_sheets.empty())
        throw Exception(QStringLiteral("A workbook needs at least one sheet"));
    return makeCompoundDocument(QStringLiteral("Workbook"), toBiff());
}

void XlsWorkbook::save(const QString &path) const
{
    // Built before the file is opened, so an exception here leaves the disk untouched.
    const QByteArray contents = toFile();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\": %2").arg(path, file.errorString()));
    // After a short write commit() is not reached, and QSaveFile discards its temporary file.
    if (file.write(contents) != contents.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
}
