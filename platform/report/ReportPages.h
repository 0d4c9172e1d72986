#pragma once

#include "platform/rtl/Variant.h"

#include <QColor>
#include <QFlags>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <variant>

// Prepared pages: device-independent display lists. Every coordinate and size is in 1/96 inch,
// measured from the top left corner of the sheet (margins included). Renderers take pages const
// and only translate these primitives.

enum class PageHAlign { Left, Center, Right, Justify };
enum class PageVAlign { Top, Center, Bottom };

enum class FrameSide { None = 0x0, Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8, All = 0xF };
Q_DECLARE_FLAGS(FrameSides, FrameSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(FrameSides)

struct PageFont
{
    QString family = QStringLiteral("Arial");
    double height = 13; // em height in 1/96 inch (13 = 9.75 pt)
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const PageFont &) const = default;
};

struct PageFrame
{
    FrameSides sides;
    double width = 1;
    QColor color = Qt::black;

    bool operator==(const PageFrame &) const = default;
};

// A text cell. When the cell shows one value that is a number, value holds that number and
// displayFormat the format that turned it into text (empty: shown as plain number); otherwise
// value is Empty.
struct PageText
{
    QRectF rect;
    QString text;
    PageFont font;
    QColor color = Qt::black;
    QColor background; // invalid = transparent
    PageHAlign hAlign = PageHAlign::Left;
    PageVAlign vAlign = PageVAlign::Top;
    bool wordWrap = true;
    PageFrame frame;
    Variant value;
    QString displayFormat;
};

enum class PagePictureMode { Center, Stretch };

// A picture; the image is implicitly shared, so a logo repeated on every page is held once.
struct PagePicture
{
    QRectF rect;
    QImage image;
    PagePictureMode mode = PagePictureMode::Center;
    QColor background; // invalid = transparent
};

struct PageLine
{
    QPointF from;
    QPointF to;
    double width = 1;
    QColor color = Qt::black;
};

enum class PageShapeKind { Rectangle, Ellipse };

struct PageShape
{
    QRectF rect;
    PageShapeKind kind = PageShapeKind::Rectangle;
    double penWidth = 1;
    QColor penColor = Qt::black;
    QColor brush; // invalid = not filled
};

using PageItem = std::variant<PageText, PagePicture, PageLine, PageShape>;

// The kind of layout band an item came from, so a sheet writer can tell headers from data.
enum class PageBandKind { PageHeader, ColumnHeader, GroupHeader, MasterData, GroupFooter, ReportSummary, PageFooter };

// A band as placed on a page: its items are items[firstItem, firstItem + itemCount).
struct PageBand
{
    QString name;
    PageBandKind kind = PageBandKind::MasterData;
    double top = 0;
    double height = 0;
    int firstItem = 0;
    int itemCount = 0;
};

// One sheet of output; consecutive pages are separated by a page break.
struct ReportPage
{
    QSizeF size;          // sheet size in 1/96 inch, as oriented
    bool landscape = false;
    QVector<PageItem> items; // in drawing order (band by band, top to bottom)
    QVector<PageBand> bands;
};

using ReportPages = QVector<ReportPage>;
