/*
 * Collects the content of one sheet in memory and rejects positions outside the grid as they come
 * in. Cells and page breaks are appended in call order; sortedCells and pageBreaks sort a copy and
 * drop duplicates when asked, so callers may write in any order. A cell holds no text itself, only
 * an index into a separate list.
 */
#include "XlsSheet.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

void checkRow(int row)
{
    if (row < 0 || row >= XlsSheet::maxRows)
        throw Exception(QStringLiteral("Row %1 is outside the sheet (at most %2 rows)")
                            .arg(row + 1).arg(XlsSheet::maxRows));
}

void checkColumn(int column)
{
    if (column < 0 || column >= XlsSheet::maxColumns)
        throw Exception(QStringLiteral("Column %1 is outside the sheet (at most %2 columns)")
                            .arg(column + 1).arg(XlsSheet::maxColumns));
}

void checkLength(double length)
{
    // Written this way round so that NaN, for which length >= 0 is false, is rejected as well.
    if (!(length >= 0))
        throw Exception(QStringLiteral("A column width or row height must not be negative"));
}

// Characters a sheet name cannot hold.
bool isValidSheetName(const QString &name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31)
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
}

} // namespace

XlsSheet::XlsSheet(QString name)
    : m_name(std::move(name))
{
    // Tests the member, because name has been moved from by now.
    if (!isValidSheetName(m_name))
        throw Exception(QStringLiteral("\"%1\" is not a valid sheet name: 1 to 31 characters, "
                                       "none of [ ] : * ? / \\").arg(m_name));
}

void XlsSheet::addCell(Cell cell)
{
    checkRow(cell.row);
    checkColumn(cell.column);
    m_cells.push_back(cell);
}

void XlsSheet::writeNumber(int row, int column, double value, int format)
{
    addCell({row, column, Cell::Kind::Number, format, value, -1});
}

void XlsSheet::writeText(int row, int column, const QString &text, int format)
{
    if (text.size() > maxTextLength)
        throw Exception(QStringLiteral("The text of row %1, column %2 is longer than %3 characters")
                            .arg(row + 1).arg(column + 1).arg(maxTextLength));
    // The index is taken before the text is appended, so it is that of the new text. If addCell
    // throws, no text is left behind without a cell.
    addCell({row, column, Cell::Kind::Text, format, 0, int(m_texts.size())});
    m_texts.push_back(text);
}

void XlsSheet::writeBlank(int row, int column, int format)
{
    addCell({row, column, Cell::Kind::Blank, format, 0, -1});
}

void XlsSheet::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    checkRow(firstRow);
    checkRow(lastRow);
    checkColumn(firstColumn);
    checkColumn(lastColumn);
    // A range of a single cell passes. Overlap with earlier ranges is not checked here, so the
    // caller has to rule it out.
    if (lastRow < firstRow || lastColumn < firstColumn)
        throw Exception(QStringLiteral("A merged range must end after it starts"));
    m_merged.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void XlsSheet::setColumnWidth(int column, double width)
{
    checkColumn(column);
    checkLength(width);
    m_columnWidths[column] = width;
}

void XlsSheet::setRowHeight(int row, double height)
{
    checkRow(row);
    checkLength(height);
    m_rowHeights[row] = height;
}

void XlsSheet::insertPageBreak(int row)
{
    checkRow(row);
    m_pageBreaks.push_back(row);
}

std::vector<XlsSheet::Cell> XlsSheet::sortedCells() const
{
    std::vector<Cell> cells = m_cells;
    // The sort must be stable, so that two writes to one position stay in the order they were
    // made. With 5 and then 7 written to the same cell, the 7 comes second and replaces the 5
    // below.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // The last write of a position wins.
    std::vector<Cell> unique;
    unique.reserve(cells.size());
    for (const Cell &cell : cells) {
        if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column)
            unique.back() = cell;
        else
            unique.push_back(cell);
    }
    return unique;
}

std::vector<int> XlsSheet::pageBreaks() const
{
    std::vector<int> breaks = m_pageBreaks;
    std::sort(breaks.begin(), breaks.end());
    // unique drops only equal neighbours, hence the sort first: 40, 12, 40 becomes 12, 40.
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

void XlsSheet::insertPicture(int picture, const PictureAnchor &anchor)
{
    // Only rows and columns are checked; picture must be a valid id, since XlsDrawing uses it as
    // an index.
    checkRow(anchor.firstRow);
    checkRow(anchor.lastRow);
    checkColumn(anchor.firstColumn);
    checkColumn(anchor.lastColumn);
    m_pictures.push_back({picture, anchor});
}
