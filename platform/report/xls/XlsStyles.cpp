/*
 * Turns the workbook's cell formats into the font, number format, XF, style and palette records
 * that cells refer to by index. The constructor claims palette entries for the colours in use and
 * gives each distinct font and custom number format an index; write then puts the records out in
 * the order that makes those indexes true. Font and XF records carry no index of their own and are
 * counted by position, so a change of their order or number in write must be matched in fontIndex
 * and xfIndex. Colours are looked up only while writing, when the palette is final.
 */
#include "XlsStyles_p.h"

#include "BiffStream_p.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint16_t recordFont = 0x0031;
constexpr uint16_t recordFormat = 0x041E;
constexpr uint16_t recordXf = 0x00E0;
constexpr uint16_t recordStyle = 0x0293;
constexpr uint16_t recordPalette = 0x0092;

// Colour indexes the format reserves for the system's text and window colours.
constexpr uint16_t systemText = 0x40;
constexpr uint16_t systemWindow = 0x41;

// Style XFs come first; cell formats start after them and the default cell format.
constexpr uint16_t styleXfCount = 15;
constexpr uint16_t defaultCellXf = 15;
// Font record 4 does not exist in the format's numbering: the first four are defaults.
constexpr uint16_t defaultFontCount = 4;
// Lower indexes are kept for built-in formats.
constexpr uint16_t firstCustomNumberFormat = 164;

// An entry's position plus firstIndex is its colour index. Some colours stand twice, such as
// 0x000080 at positions 10 and 24; a search from the front settles on the first.
constexpr std::array<QRgb, XlsPalette::size> standardColors = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

QRgb rgbOf(const QColor &color)
{
    // QColor::rgb sets the top byte to 0xFF, while the table has 0 there; without the mask no
    // colour would match.
    return color.rgb() & 0xFFFFFF;
}

// Squared, which is enough for comparing; the largest value, 3 * 255 * 255 = 195075, fits an int.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// Number formats every reader knows by index.
uint16_t builtInNumberFormat(const QString &numberFormat)
{
    struct BuiltIn { const char *text; uint16_t index; };
    static constexpr BuiltIn builtIns[] = {
        {"0", 1}, {"0.00", 2}, {"#,##0", 3}, {"#,##0.00", 4}, {"0%", 9}, {"0.00%", 10}, {"@", 49},
    };
    if (numberFormat.isEmpty())
        return 0;
    for (const BuiltIn &builtIn : builtIns) {
        if (numberFormat == QLatin1String(builtIn.text))
            return builtIn.index;
    }
    // Marks a format that has no built-in index; 0 cannot serve, as it stands for General.
    return std::numeric_limits<uint16_t>::max();
}

} // namespace

XlsPalette::XlsPalette()
    : m_colors(standardColors)
{
}

// Has to be called for the colours in use before indexOf, since it may replace entries. Once no
// entry is left unclaimed, a new colour is dropped and indexOf falls back to the nearest one.
void XlsPalette::add(const QColor &color)
{
    if (!color.isValid())
        return;
    const QRgb rgb = rgbOf(color);
    for (int i = 0; i < size; ++i) {
        if (m_colors[i] == rgb) {
            m_claimed[i] = true;
            return;
        }
    }
    // Give the colour the last standard entry that no used colour has claimed.
    for (int i = size - 1; i >= 0; --i) {
        if (!m_claimed[i]) {
            m_colors[i] = rgb;
            m_claimed[i] = true;
            return;
        }
    }
}

uint16_t XlsPalette::indexOf(const QColor &color) const
{
    const QRgb rgb = rgbOf(color);
    int best = 0;
    for (int i = 0; i < size; ++i) {
        if (m_colors[i] == rgb)
            return uint16_t(firstIndex + i);
        if (distance(m_colors[i], rgb) < distance(m_colors[best], rgb))
            best = i;
    }
    return uint16_t(firstIndex + best);
}

void XlsPalette::write(BiffStream &stream) const
{
    stream.beginRecord(recordPalette);
    stream.writeU16(size);
    for (QRgb rgb : m_colors) {
        stream.writeU8(uint8_t(qRed(rgb)));
        stream.writeU8(uint8_t(qGreen(rgb)));
        stream.writeU8(uint8_t(qBlue(rgb)));
        stream.writeU8(0);
    }
    stream.endRecord();
}

XlsStyles::XlsStyles(const std::vector<XlsCellFormat> &formats)
{
    // Set before the fonts are numbered, because fontIndex returns 0 for a font equal to this one.
    if (!formats.empty())
        m_defaultFont = formats.front().font;
    for (const XlsCellFormat &format : formats) {
        m_palette.add(format.font.color);
        m_palette.add(format.background);
        for (const XlsBorder *border : {&format.left, &format.top, &format.right, &format.bottom}) {
            if (border->style != XlsBorderStyle::None)
                m_palette.add(border->color);
        }
    }
    m_cellXfs.reserve(formats.size());
    // Keeps a pointer to each format, so the vector passed in must stay alive and unchanged until
    // write is done.
    for (const XlsCellFormat &format : formats)
        m_cellXfs.push_back({fontIndex(format.font), numberFormatIndex(format.numberFormat), &format});
}

// Follows the order in write: style XFs take 0 to 14, the default cell format 15, format 1 takes
// 16 and format 3 takes 18.
uint16_t XlsStyles::xfIndex(int format) const
{
    // Format 0 is the default one, written as the default cell XF.
    return format == 0 ? defaultCellXf : uint16_t(defaultCellXf + format);
}

uint16_t XlsStyles::fontIndex(const XlsFont &font)
{
    if (font == m_defaultFont)
        return 0;
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        // Index 4 is skipped: the four default records take 0 to 3, so m_fonts[0] has index 5.
        // After the append below, the size already counts the new font, which gives the same
        // number.
        if (m_fonts[i] == font)
            return uint16_t(defaultFontCount + 1 + i);
    }
    m_fonts.push_back(font);
    return uint16_t(defaultFontCount + m_fonts.size());
}

// Tries the built-in table, then the formats seen so far: "0.00" gives 2, and "0.000" as the first
// custom format gives 164.
uint16_t XlsStyles::numberFormatIndex(const QString &numberFormat)
{
    const uint16_t builtIn = builtInNumberFormat(numberFormat);
    if (builtIn != std::numeric_limits<uint16_t>::max())
        return builtIn;
    for (size_t i = 0; i < m_numberFormats.size(); ++i) {
        if (m_numberFormats[i] == numberFormat)
            return uint16_t(firstCustomNumberFormat + i);
    }
    m_numberFormats.push_back(numberFormat);
    return uint16_t(firstCustomNumberFormat + m_numberFormats.size() - 1);
}

void XlsStyles::write(BiffStream &stream) const
{
    for (int i = 0; i < defaultFontCount; ++i)
        writeFont(stream, m_defaultFont);
    for (const XlsFont &font : m_fonts)
        writeFont(stream, font);
    for (size_t i = 0; i < m_numberFormats.size(); ++i) {
        stream.beginRecord(recordFormat);
        stream.writeU16(uint16_t(firstCustomNumberFormat + i));
        stream.writeString16(m_numberFormats[i]);
        stream.endRecord();
    }
    for (int i = 0; i < styleXfCount; ++i)
        writeStyleXf(stream, i == 0);
    // Format 0 contributes its font, as font 0; the rest of this XF comes from a default
    // XlsCellFormat, which is why the loop starts at 1.
    writeCellXf(stream, {0, 0, nullptr});
    for (size_t i = 1; i < m_cellXfs.size(); ++i)
        writeCellXf(stream, m_cellXfs[i]);

    // The built-in Normal style, on style XF 0.
    stream.beginRecord(recordStyle);
    stream.writeU16(0x8000);
    stream.writeU8(0);
    stream.writeU8(0xFF);
    stream.endRecord();

    m_palette.write(stream);
}

void XlsStyles::writeFont(BiffStream &stream, const XlsFont &font) const
{
    stream.beginRecord(recordFont);
    // Height is in twentieths of a point: 10.5 gives 210.
    stream.writeU16(uint16_t(std::lround(font.pointSize * 20)));
    stream.writeU16(font.italic ? 0x0002 : 0x0000);
    stream.writeU16(m_palette.indexOf(font.color));
    stream.writeU16(font.bold ? 700 : 400);
    stream.writeU16(0); // no superscript or subscript
    stream.writeU8(font.underline ? 1 : 0);
    stream.writeU8(0); // family
    stream.writeU8(0); // character set
    stream.writeU8(0);
    stream.writeString8(font.family.left(255));
    stream.endRecord();
}

void XlsStyles::writeStyleXf(BiffStream &stream, bool normal) const
{
    stream.beginRecord(recordXf);
    stream.writeU16(0); // font
    stream.writeU16(0); // number format
    stream.writeU16(0xFFF5); // locked, a style, no parent
    stream.writeU8(0x20); // bottom aligned
    stream.writeU8(0);
    stream.writeU8(0);
    // Normal defines every attribute; the other style XFs define none.
    stream.writeU8(normal ? 0x00 : 0xF4);
    stream.writeU32(0);
    stream.writeU32(0);
    stream.writeU16(uint16_t(systemText | (systemWindow << 7)));
    stream.endRecord();
}

void XlsStyles::writeCellXf(BiffStream &stream, const CellXf &xf) const
{
    static const XlsCellFormat defaultFormat;
    const XlsCellFormat &format = xf.format ? *xf.format : defaultFormat;
    const auto lineOf = [](const XlsBorder &border) { return uint32_t(border.style); };
    const auto colorOf = [this](const XlsBorder &border) {
        // The constructor claims no colour for an absent line, so none is looked up.
        return border.style == XlsBorderStyle::None ? uint32_t(0) : uint32_t(m_palette.indexOf(border.color));
    };
    const bool filled = format.background.isValid();

    stream.beginRecord(recordXf);
    stream.writeU16(xf.font);
    stream.writeU16(xf.numberFormat);
    stream.writeU16(0x0001); // locked, parent style XF 0
    // Horizontal takes the bits from 0, wrap is bit 3 and vertical starts at bit 4; the enum
    // values are the file's own codes. Centred both ways with wrap gives 2 | 8 | 16 = 0x1A.
    stream.writeU8(uint8_t(uint8_t(format.horizontal) | (format.wrap ? 0x08 : 0)
                           | (uint8_t(format.vertical) << 4)));
    stream.writeU8(0); // no rotation
    stream.writeU8(0); // no indent
    stream.writeU8(xf.format ? 0xFC : 0x00); // every attribute is this XF's own
    // Line styles take 4 bits each and colours 7. A thin left line and a medium bottom line give
    // 0x2001 before the colours are added.
    stream.writeU32(lineOf(format.left) | (lineOf(format.right) << 4) | (lineOf(format.top) << 8)
                    | (lineOf(format.bottom) << 12) | (colorOf(format.left) << 16)
                    | (colorOf(format.right) << 23));
    // Pattern 1 is a solid fill, which is drawn in the foreground colour chosen below.
    stream.writeU32(colorOf(format.top) | (colorOf(format.bottom) << 7) | (uint32_t(filled ? 1 : 0) << 26));
    const uint16_t foreground = filled ? m_palette.indexOf(format.background) : systemText;
    stream.writeU16(uint16_t(foreground | (systemWindow << 7)));
    stream.endRecord();
}
