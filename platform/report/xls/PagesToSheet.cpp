/*
 * Rebuilds painted pages as one spreadsheet grid. The edges of all visible items become column and
 * row boundaries, with the pages stacked below each other; SheetLayout then maps each item to the
 * cells between its edges. Texts claim cells first, lines add borders afterwards, and only then
 * are cells, sizes and page breaks written to the sheet. The same extentOf filter decides which
 * items supply edges and which are placed, so a placed item finds its edges on the grid.
 */
#include "PagesToSheet.h"

#include "XlsWorkbook.h"

#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

// Edges closer than this (1/96 inch) are one edge: layouts place neighbours a hair apart.
constexpr double edgeTolerance = 1.0;
// Page units are 1/96 inch and points 1/72 inch, so a font height of 16 is 12 points.
constexpr double pointsPerUnit = 0.75;

// The edges along one axis, sorted, with values within the tolerance taken as one.
class EdgeAxis
{
public:
    void add(double value) { m_values.push_back(value); }

    // Must run after the last add() and before any lookup. Each value is compared with the last
    // edge kept, not with its neighbour: 10, 10.8 and 11.2 give the edges 10 and 11.2. Kept edges
    // are therefore more than the tolerance apart, and no cell has zero size.
    void build()
    {
        std::sort(m_values.begin(), m_values.end());
        for (double value : m_values) {
            if (m_edges.empty() || value - m_edges.back() > edgeTolerance)
                m_edges.push_back(value);
        }
        m_values.clear();
        m_values.shrink_to_fit();
    }

    // Returns the nearest edge, the lower one on a tie, and the first or last for values outside.
    // With edges 0, 50 and 120, the value 80 is 30 from 50 and 40 from 120, so the result is 1.
    int indexOf(double value) const
    {
        const auto next = std::lower_bound(m_edges.begin(), m_edges.end(), value);
        if (next == m_edges.begin())
            return 0;
        if (next == m_edges.end() || value - *(next - 1) <= *next - value)
            return int(next - m_edges.begin() - 1);
        return int(next - m_edges.begin());
    }

    // The grid cell holding a value, and how far into the cell it lies (0 to 1).
    std::pair<int, double> locate(double value) const
    {
        // With edges 0, 50 and 120, the value 85 lies in cell 1 at 35 / 70 = 0.5. A value on an
        // inner edge starts the next cell at 0, while the last edge is clamped to the end of the
        // last cell.
        const auto next = std::upper_bound(m_edges.begin(), m_edges.end(), value);
        const int cell = std::clamp(int(next - m_edges.begin()) - 1, 0, std::max(0, cellCount() - 1));
        // True only for an axis without cells, where cellSize would read past the edges.
        if (cell >= cellCount())
            return {cell, 0};
        return {cell, std::clamp((value - m_edges[cell]) / cellSize(cell), 0.0, 1.0)};
    }

    // Grid cells between the edges.
    int cellCount() const { return std::max(0, int(m_edges.size()) - 1); }
    // Valid for indexes below cellCount(), as it reads the edge after the cell.
    double cellSize(int index) const { return m_edges[index + 1] - m_edges[index]; }

private:
    // Raw input of add(), emptied by build().
    std::vector<double> m_values;
    std::vector<double> m_edges;
};

// Where a page's content lands on the sheet: sheet y = offset + (page y - top).
struct PagePlacement
{
    // The extent of the page's visible items, in page coordinates. With top 40 and offset 700,
    // page y 100 is at 760 on the sheet.
    double top = 0;
    double bottom = 0;
    double offset = 0;

    double sheetY(double y) const { return offset + (y - top); }
};

// Both ends are inclusive, so a single cell has equal first and last values.
struct GridRange
{
    int firstRow;
    int firstColumn;
    int lastRow;
    int lastColumn;
};

struct GridEntry
{
    XlsCellFormat format;
    // When set, it is written instead of the text.
    std::optional<double> number;
    QString text;
    // Set only on the first cell of a text's range; the other cells carry just the format.
    bool holdsContent = false;
};

// Slightly slanted lines still count, since their ends fall within one edge tolerance. Diagonal
// ones have no counterpart among cell borders and are left out.
bool isStraight(const PageLine &line)
{
    return std::abs(line.from.y() - line.to.y()) < edgeTolerance
        || std::abs(line.from.x() - line.to.x()) < edgeTolerance;
}

// Widths of 1, 2 and 3 give thin, medium and thick.
XlsBorderStyle borderStyleOf(double width)
{
    if (width < 1.5)
        return XlsBorderStyle::Thin;
    if (width < 2.5)
        return XlsBorderStyle::Medium;
    return XlsBorderStyle::Thick;
}

XlsHorizontalAlignment horizontalOf(PageHAlign align)
{
    switch (align) {
    case PageHAlign::Left: return XlsHorizontalAlignment::Left;
    case PageHAlign::Center: return XlsHorizontalAlignment::Center;
    case PageHAlign::Right: return XlsHorizontalAlignment::Right;
    case PageHAlign::Justify: return XlsHorizontalAlignment::Justify;
    }
    // Reached only for a value outside the enumerators above.
    return XlsHorizontalAlignment::General;
}

XlsVerticalAlignment verticalOf(PageVAlign align)
{
    switch (align) {
    case PageVAlign::Top: return XlsVerticalAlignment::Top;
    case PageVAlign::Center: return XlsVerticalAlignment::Center;
    case PageVAlign::Bottom: return XlsVerticalAlignment::Bottom;
    }
    return XlsVerticalAlignment::Bottom;
}

XlsCellFormat formatOf(const PageText &text)
{
    XlsCellFormat format;
    format.font.family = text.font.family;
    format.font.pointSize = text.font.height * pointsPerUnit;
    format.font.bold = text.font.bold;
    format.font.italic = text.font.italic;
    format.font.underline = text.font.underline;
    format.font.color = text.color;
    // Text cells keep the default number format, as the display format only concerns numbers.
    if (text.value.isNumeric())
        format.numberFormat = spreadsheetNumberFormat(text.displayFormat);
    format.horizontal = horizontalOf(text.hAlign);
    format.vertical = verticalOf(text.vAlign);
    format.wrap = text.wordWrap;
    format.background = text.background;
    const XlsBorder line{borderStyleOf(text.frame.width), text.frame.color};
    const FrameSides sides = text.frame.sides;
    if (sides.testFlag(FrameSide::Left))
        format.left = line;
    if (sides.testFlag(FrameSide::Top))
        format.top = line;
    if (sides.testFlag(FrameSide::Right))
        format.right = line;
    if (sides.testFlag(FrameSide::Bottom))
        format.bottom = line;
    return format;
}

// A text cell worth a sheet cell: it shows something, or paints a background or frame.
bool isVisible(const PageText &text)
{
    return !text.rect.isEmpty()
        && (!text.text.isEmpty() || text.value.isNumeric() || text.background.isValid()
            || text.frame.sides != FrameSides(FrameSide::None));
}

bool isVisible(const PagePicture &picture)
{
    return !picture.image.isNull() && !picture.rect.isEmpty();
}

// Where the painter draws a picture: stretched over its cell, or centred at its own size
// (one image pixel per 1/96 inch) and shrunk to fit.
QRectF drawnRect(const PagePicture &picture)
{
    if (picture.mode == PagePictureMode::Stretch)
        return picture.rect;
    QSizeF size = picture.image.size();
    // An image of 200 by 100 in a cell of 100 by 100 shrinks to 100 by 50 and is centred with 25
    // free above and below. A smaller image is not enlarged.
    if (size.width() > picture.rect.width() || size.height() > picture.rect.height())
        size.scale(picture.rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(picture.rect.center());
    return target;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Exception(QStringLiteral("A picture of the report could not be encoded for the spreadsheet"));
    return png;
}

template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Not every compiler deduces an aggregate's template arguments yet.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The area an item claims on the grid; nothing for items the sheet does not show.
std::optional<QRectF> extentOf(const PageItem &item)
{
    return std::visit(Overloaded{
        [](const PageText &text) { return isVisible(text) ? std::optional(text.rect) : std::nullopt; },
        [](const PagePicture &picture) { return isVisible(picture) ? std::optional(picture.rect) : std::nullopt; },
        [](const PageLine &line) {
            // Normalized because a line may run right to left or upwards, and the callers rely on
            // left and top being the smaller values.
            return isStraight(line) ? std::optional(QRectF(line.from, line.to).normalized()) : std::nullopt;
        },
        [](const PageShape &) { return std::optional<QRectF>(); },
    }, item);
}

// Builds the grid and its cells, then hands them to the sheet.
class SheetLayout
{
public:
    // Placement comes first because collectEdges needs each page's offset to convert its rows.
    // Cells gather in the members as writeTo runs, so one object serves one call.
    explicit SheetLayout(const ReportPages &pages)
        : m_pages(pages)
    {
        placePages();
        collectEdges();
    }

    void writeTo(XlsWorkbook &workbook, XlsSheet &sheet, const std::function<void(int, int)> &progress)
    {
        // Checked before anything is placed, so a report that is too large leaves the workbook and
        // sheet untouched.
        if (m_columns.cellCount() > XlsSheet::maxColumns || m_rows.cellCount() > XlsSheet::maxRows)
            throw Exception(QStringLiteral("The report needs %1 rows and %2 columns; a sheet holds at most "
                                           "%3 rows and %4 columns")
                                .arg(m_rows.cellCount()).arg(m_columns.cellCount())
                                .arg(XlsSheet::maxRows).arg(XlsSheet::maxColumns));
        for (int p = 0; p < m_pages.size(); ++p) {
            for (const PageItem &item : m_pages[p].items)
                placeItem(item, m_placements[p], workbook, sheet);
            // Reports pages whose texts and pictures are placed; lines and the writing of cells
            // follow after the last report.
            if (progress)
                progress(p + 1, int(m_pages.size()));
        }
        // Lines go last: they add borders to the cells the texts have made.
        for (int p = 0; p < m_pages.size(); ++p) {
            for (const PageItem &item : m_pages[p].items) {
                // Placed any earlier, a line would create cells that freePart takes as held, and
                // texts would lose their place to it.
                if (const auto *line = std::get_if<PageLine>(&item); line && extentOf(item))
                    placeLine(*line, m_placements[p]);
            }
        }
        writeCells(workbook, sheet);
        writeGeometry(sheet);
    }

private:
    // Stacks the pages by the height of their visible content, dropping blank space above and
    // below it. Content from 40 to 740 takes 700 units, so the next page starts 700 further down.
    // A page showing nothing takes no height.
    void placePages()
    {
        double offset = 0;
        for (const ReportPage &page : m_pages) {
            PagePlacement placement;
            bool any = false;
            for (const PageItem &item : page.items) {
                if (const std::optional<QRectF> extent = extentOf(item)) {
                    // The first extent replaces the initial zeros, which would otherwise pull the
                    // top up to 0.
                    placement.top = any ? std::min(placement.top, extent->top()) : extent->top();
                    placement.bottom = any ? std::max(placement.bottom, extent->bottom()) : extent->bottom();
                    any = true;
                }
            }
            placement.offset = offset;
            offset += placement.bottom - placement.top;
            m_placements.push_back(placement);
        }
    }

    void collectEdges()
    {
        for (int p = 0; p < m_pages.size(); ++p) {
            const PagePlacement &placement = m_placements[p];
            // writeGeometry looks this edge up again to find the row for the page break.
            m_rows.add(placement.offset);
            for (const PageItem &item : m_pages[p].items) {
                if (const std::optional<QRectF> extent = extentOf(item)) {
                    m_columns.add(extent->left());
                    m_columns.add(extent->right());
                    m_rows.add(placement.sheetY(extent->top()));
                    m_rows.add(placement.sheetY(extent->bottom()));
                }
            }
        }
        m_columns.build();
        m_rows.build();
    }

    void placeItem(const PageItem &item, const PagePlacement &placement, XlsWorkbook &workbook, XlsSheet &sheet)
    {
        if (!extentOf(item))
            return;
        std::visit(Overloaded{
            [&](const PageText &text) { placeText(text, placement, sheet); },
            [&](const PagePicture &picture) { placePicture(picture, placement, workbook, sheet); },
            [](const PageLine &) {},
            [](const PageShape &) {},
        }, item);
    }

    // The column takes the low 8 bits, so it must stay below 256 or it would run into the row.
    static uint32_t keyOf(int row, int column) { return uint32_t(row) << 8 | uint32_t(column); }

    bool isTaken(int row, int column) const { return m_cells.count(keyOf(row, column)) != 0; }

    // Finds or creates the cell's entry. The map stores indexes because the vector moves its
    // entries as it grows; for the same reason the returned reference holds only until the next
    // new entry.
    GridEntry &entryAt(int row, int column)
    {
        const auto [it, added] = m_cells.try_emplace(keyOf(row, column), int(m_entries.size()));
        if (added)
            m_entries.push_back({});
        return m_entries[it->second];
    }

    // The grid cells a rectangle covers, at least one.
    GridRange rangeOf(const QRectF &rect, const PagePlacement &placement) const
    {
        const int firstColumn = m_columns.indexOf(rect.left());
        const int firstRow = m_rows.indexOf(placement.sheetY(rect.top()));
        // The right edge belongs to the cell before it, hence the - 1. With edges 0, 50, 120 and
        // 200, a text from 0 to 120 has edge indexes 0 and 2 and covers columns 0 and 1.
        const int lastColumn = std::max(firstColumn, m_columns.indexOf(rect.right()) - 1);
        const int lastRow = std::max(firstRow, m_rows.indexOf(placement.sheetY(rect.bottom())) - 1);
        return {firstRow, firstColumn, lastRow, lastColumn};
    }

    // Cuts the range back to the cells no earlier text holds; empty when its first cell is held.
    std::optional<GridRange> freePart(GridRange range) const
    {
        if (isTaken(range.firstRow, range.firstColumn))
            return std::nullopt;
        // The first row sets the width, then the first row with a held cell ends the height. For
        // rows 0 to 2 and columns 0 to 3, a held cell at (0, 2) leaves columns 0 and 1, and one at
        // (2, 1) then leaves rows 0 and 1.
        for (int column = range.firstColumn + 1; column <= range.lastColumn; ++column) {
            if (isTaken(range.firstRow, column)) {
                range.lastColumn = column - 1;
                break;
            }
        }
        for (int row = range.firstRow + 1; row <= range.lastRow; ++row) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                if (isTaken(row, column)) {
                    // Lowering lastRow also ends the outer loop, as the next row is now beyond it.
                    range.lastRow = row - 1;
                    break;
                }
            }
        }
        return range;
    }

    void placeText(const PageText &text, const PagePlacement &placement, XlsSheet &sheet)
    {
        // Where texts overlap, the earlier one keeps its cells; a later one is cut back, or
        // dropped when its first cell is held.
        const std::optional<GridRange> range = freePart(rangeOf(text.rect, placement));
        if (!range)
            return;
        const XlsCellFormat format = formatOf(text);
        // Every cell of a merged range carries the frame, so each reader draws its outline.
        for (int row = range->firstRow; row <= range->lastRow; ++row) {
            for (int column = range->firstColumn; column <= range->lastColumn; ++column)
                entryAt(row, column).format = format;
        }
        // Taken after the loop, since adding entries could invalidate the reference.
        GridEntry &anchor = entryAt(range->firstRow, range->firstColumn);
        anchor.holdsContent = true;
        if (text.value.isNumeric())
            anchor.number = text.value.toDouble();
        else
            anchor.text = QString(text.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (range->lastRow > range->firstRow || range->lastColumn > range->firstColumn)
            sheet.mergeRange(range->firstRow, range->firstColumn, range->lastRow, range->lastColumn);
    }

    void placePicture(const PagePicture &picture, const PagePlacement &placement, XlsWorkbook &workbook,
                      XlsSheet &sheet)
    {
        // A logo repeated on every page is one image, encoded once.
        auto id = m_pictureIds.find(picture.image.cacheKey());
        // Encoding happens only for an image not seen before; copies of a QImage that share their
        // data share the cache key.
        if (id == m_pictureIds.end())
            id = m_pictureIds.emplace(picture.image.cacheKey(), workbook.addPicture(pngOf(picture.image))).first;
        const QRectF rect = drawnRect(picture);
        // The drawn picture can be smaller than its item, whose edges made the grid, so its
        // corners may fall inside cells and need fractions. Pictures claim no cells, which leaves
        // those under them free for texts.
        const auto [firstColumn, firstColumnOffset] = m_columns.locate(rect.left());
        const auto [firstRow, firstRowOffset] = m_rows.locate(placement.sheetY(rect.top()));
        const auto [lastColumn, lastColumnOffset] = m_columns.locate(rect.right());
        const auto [lastRow, lastRowOffset] = m_rows.locate(placement.sheetY(rect.bottom()));
        sheet.insertPicture(id->second, {firstRow, firstColumn, firstRowOffset, firstColumnOffset,
                                         lastRow, lastColumn, lastRowOffset, lastColumnOffset});
    }

    // A straight line becomes the border of the grid cells along it.
    void placeLine(const PageLine &line, const PagePlacement &placement)
    {
        const XlsBorder border{borderStyleOf(line.width), line.color};
        // The same tolerance as in isStraight; a line that is not horizontal here is vertical, as
        // others were filtered out before.
        if (std::abs(line.from.y() - line.to.y()) < edgeTolerance)
            placeHorizontalLine(line, placement, border);
        else
            placeVerticalLine(line, placement, border);
    }

    // The top border of the cells below the line, or the bottom one of the last row.
    void placeHorizontalLine(const PageLine &line, const PagePlacement &placement, const XlsBorder &border)
    {
        const int edge = m_rows.indexOf(placement.sheetY(line.from.y()));
        const int first = m_columns.indexOf(std::min(line.from.x(), line.to.x()));
        // A line whose ends meet at one column edge gives last below first and draws nothing.
        const int last = m_columns.indexOf(std::max(line.from.x(), line.to.x())) - 1;
        for (int column = first; column <= last; ++column) {
            if (edge < m_rows.cellCount())
                entryAt(edge, column).format.top = border;
            else if (edge > 0)
                entryAt(edge - 1, column).format.bottom = border;
        }
    }

    // The left border of the cells right of the line, or the right one of the last column.
    void placeVerticalLine(const PageLine &line, const PagePlacement &placement, const XlsBorder &border)
    {
        const int edge = m_columns.indexOf(line.from.x());
        const int first = m_rows.indexOf(placement.sheetY(std::min(line.from.y(), line.to.y())));
        const int last = m_rows.indexOf(placement.sheetY(std::max(line.from.y(), line.to.y()))) - 1;
        for (int row = first; row <= last; ++row) {
            if (edge < m_columns.cellCount())
                entryAt(row, edge).format.left = border;
            else if (edge > 0)
                entryAt(row, edge - 1).format.right = border;
        }
    }

    void writeCells(XlsWorkbook &workbook, XlsSheet &sheet) const
    {
        // The map has no order, so the sheet receives its cells in arbitrary sequence.
        for (const auto &[key, index] : m_cells) {
            const int row = int(key >> 8);
            const int column = int(key & 0xFF);
            const GridEntry &entry = m_entries[index];
            const int format = workbook.addFormat(entry.format);
            if (entry.number)
                sheet.writeNumber(row, column, *entry.number, format);
            else if (entry.holdsContent && !entry.text.isEmpty())
                sheet.writeText(row, column, entry.text, format);
            else
                sheet.writeBlank(row, column, format);
        }
    }

    void writeGeometry(XlsSheet &sheet) const
    {
        for (int column = 0; column < m_columns.cellCount(); ++column)
            sheet.setColumnWidth(column, m_columns.cellSize(column));
        for (int row = 0; row < m_rows.cellCount(); ++row)
            sheet.setRowHeight(row, m_rows.cellSize(row));
        // Starts at 1 because the first page needs no break before it.
        for (size_t p = 1; p < m_placements.size(); ++p) {
            const int row = m_rows.indexOf(m_placements[p].offset);
            // Empty pages at the end have the grid's last edge as offset, with no row to break at.
            if (row < m_rows.cellCount())
                sheet.insertPageBreak(row);
        }
    }

    const ReportPages &m_pages;
    std::vector<PagePlacement> m_placements;
    EdgeAxis m_columns;
    EdgeAxis m_rows;
    std::vector<GridEntry> m_entries;
    std::unordered_map<uint32_t, int> m_cells;
    std::unordered_map<qint64, int> m_pictureIds; // by image
};

} // namespace

PagesToSheet::PagesToSheet(XlsWorkbook &workbook, XlsSheet &sheet)
    : m_workbook(workbook), m_sheet(sheet)
{
}

void PagesToSheet::write(const ReportPages &pages, const std::function<void(int done, int total)> &progress)
{
    // The constructor builds the whole grid, so progress is first reported after that.
    SheetLayout(pages).writeTo(m_workbook, m_sheet, progress);
}

// "%8.2f" becomes "0.00", "%.0n" becomes "#,##0" and "%.3e" becomes "0.000E+00". An empty result
// stands for a format with no translation, such as "%g" or one with text around it.
QString spreadsheetNumberFormat(const QString &displayFormat)
{
    if (!displayFormat.startsWith(QLatin1Char('%')))
        return displayFormat; // FormatFloat patterns read the same in a spreadsheet
    // Width and minus sign are accepted but not captured, since they only pad printed text.
    static const QRegularExpression pattern(QStringLiteral("^%-?\\d*(?:\\.(\\d+))?([dfnmeg])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(displayFormat);
    if (!match.hasMatch())
        return QString();
    const QChar kind = match.captured(2).at(0).toLower();
    // Two decimals apply when the format names none, while an explicit 0 drops the decimal point
    // too.
    const int decimals = match.captured(1).isEmpty() ? 2 : match.captured(1).toInt();
    const QString fraction = decimals > 0 ? QLatin1Char('.') + QString(std::min(decimals, 30), QLatin1Char('0'))
                                          : QString();
    switch (kind.unicode()) {
    case 'd': return QStringLiteral("0");
    case 'f': return QLatin1Char('0') + fraction;
    case 'n':
    case 'm': return QStringLiteral("#,##0") + fraction;
    case 'e': return QLatin1Char('0') + fraction + QStringLiteral("E+00");
    default: return QString();
    }
}
