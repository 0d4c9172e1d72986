#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

// One worksheet of an XlsWorkbook: cells, merged ranges, column widths, row heights and page
// breaks. Rows and columns count from 0; lengths are in 1/96 inch, the unit of the report pages.
// A cell outside the format's grid (65,536 rows, 256 columns) raises Exception.
class XlsSheet
{
public:
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;
    static constexpr int maxTextLength = 32767;

    struct Cell
    {
        enum class Kind : uint8_t { Number, Text, Blank };
        int row;
        int column;
        Kind kind;
        int format;
        double number;  // Number
        int textIndex;  // Text: index into texts()
    };
    struct Range
    {
        int firstRow;
        int firstColumn;
        int lastRow;
        int lastColumn;
    };
    // A picture's corners: a cell and how far into it (0 to 1 of its width and height).
    struct PictureAnchor
    {
        int firstRow;
        int firstColumn;
        double firstRowOffset;
        double firstColumnOffset;
        int lastRow;
        int lastColumn;
        double lastRowOffset;
        double lastColumnOffset;
    };
    struct Picture
    {
        int picture; // id from XlsWorkbook::addPicture
        PictureAnchor anchor;
    };

    explicit XlsSheet(QString name);

    const QString &name() const { return m_name; }

    // format is an id from XlsWorkbook::addFormat (0: the default format). Writing a cell twice
    // keeps the last value.
    void writeNumber(int row, int column, double value, int format = 0);
    void writeText(int row, int column, const QString &text, int format = 0);
    // An empty cell that still shows its format (background, frame lines).
    void writeBlank(int row, int column, int format);
    // The range shows as one cell holding the value of its top left cell. Ranges must not overlap.
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
    void setColumnWidth(int column, double width);
    void setRowHeight(int row, double height);
    // A new printed page starts at this row.
    void insertPageBreak(int row);
    // Shows a picture of the workbook over the cells of the anchor.
    void insertPicture(int picture, const PictureAnchor &anchor);

    // Cells sorted by row, then column, one per position.
    std::vector<Cell> sortedCells() const;
    const std::vector<QString> &texts() const { return m_texts; }
    const std::vector<Range> &mergedRanges() const { return m_merged; }
    const std::map<int, double> &columnWidths() const { return m_columnWidths; }
    const std::map<int, double> &rowHeights() const { return m_rowHeights; }
    // Sorted, without duplicates.
    std::vector<int> pageBreaks() const;
    const std::vector<Picture> &pictures() const { return m_pictures; }

private:
    void addCell(Cell cell);

    QString m_name;
    std::vector<Cell> m_cells;
    std::vector<QString> m_texts;
    std::vector<Range> m_merged;
    std::map<int, double> m_columnWidths;
    std::map<int, double> m_rowHeights;
    std::vector<int> m_pageBreaks;
    std::vector<Picture> m_pictures;
};
