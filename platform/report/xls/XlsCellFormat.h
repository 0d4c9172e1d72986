#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QString>

// How one cell of a sheet looks: font, number format, alignment, background and frame lines.
// Formats are registered with XlsWorkbook::addFormat, which hands out the id cells refer to.

enum class XlsHorizontalAlignment { General = 0, Left = 1, Center = 2, Right = 3, Justify = 5 };
enum class XlsVerticalAlignment { Top, Center, Bottom };
enum class XlsBorderStyle { None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair };

struct XlsFont
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const XlsFont &) const = default;
};

struct XlsBorder
{
    XlsBorderStyle style = XlsBorderStyle::None;
    QColor color = Qt::black;

    bool operator==(const XlsBorder &) const = default;
};

struct XlsCellFormat
{
    XlsFont font;
    // A spreadsheet number format such as "#,##0.00"; empty means General.
    QString numberFormat;
    XlsHorizontalAlignment horizontal = XlsHorizontalAlignment::General;
    XlsVerticalAlignment vertical = XlsVerticalAlignment::Bottom;
    bool wrap = false;
    // Solid fill; an invalid colour means no fill.
    QColor background;
    XlsBorder left;
    XlsBorder top;
    XlsBorder right;
    XlsBorder bottom;

    bool operator==(const XlsCellFormat &) const = default;
};

// Equal formats hash alike, so a workbook keeps each format once.
inline size_t qHash(const XlsBorder &border, size_t seed = 0)
{
    return qHashMulti(seed, int(border.style), border.color.rgba());
}

inline size_t qHash(const XlsFont &font, size_t seed = 0)
{
    return qHashMulti(seed, font.family, font.pointSize, font.bold, font.italic, font.underline, font.color.rgba());
}

inline size_t qHash(const XlsCellFormat &format, size_t seed = 0)
{
    return qHashMulti(seed, format.font, format.numberFormat, int(format.horizontal), int(format.vertical),
                      format.wrap, format.background.rgba(), format.left, format.top, format.right, format.bottom);
}
