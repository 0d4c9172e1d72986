#pragma once

#include "XlsCellFormat.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class BiffStream;

// The colour table of a workbook: the standard 56 entries, with the entries that no used colour
// matches exactly given over to the used colours. Beyond 56 distinct colours the nearest entry is used.
class XlsPalette
{
public:
    static constexpr int firstIndex = 8;
    static constexpr int size = 56;

    XlsPalette();
    // Registers a colour before the table is written.
    void add(const QColor &color);
    // Index (8 to 63) of the entry for a colour.
    uint16_t indexOf(const QColor &color) const;
    void write(BiffStream &stream) const;

private:
    std::array<QRgb, size> m_colors;
    std::array<bool, size> m_claimed{};
};

// Fonts, number formats and cell formats (XF records) of a workbook, gathered from its formats.
class XlsStyles
{
public:
    // Cell formats whose XF index is asked for: the index of formats[i] is xfIndex(i).
    explicit XlsStyles(const std::vector<XlsCellFormat> &formats);

    uint16_t xfIndex(int format) const;
    // FONT, FORMAT, XF, STYLE and PALETTE records, in that order.
    void write(BiffStream &stream) const;

private:
    struct CellXf
    {
        uint16_t font;
        uint16_t numberFormat;
        const XlsCellFormat *format;
    };

    uint16_t fontIndex(const XlsFont &font);
    uint16_t numberFormatIndex(const QString &numberFormat);
    void writeFont(BiffStream &stream, const XlsFont &font) const;
    void writeStyleXf(BiffStream &stream, bool normal) const;
    void writeCellXf(BiffStream &stream, const CellXf &xf) const;

    XlsPalette m_palette;
    XlsFont m_defaultFont;
    std::vector<XlsFont> m_fonts; // after the four default ones
    std::vector<QString> m_numberFormats; // custom, from index 164
    std::vector<CellXf> m_cellXfs;
};
