#pragma once

#include "ReportPages.h"
#include "platform/rtl/Variant.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

#include <variant>

// The layout model: page, bands and the objects in them. No data and no painting; positions and
// sizes are in the layout's units (1/96 inch or millimetres), font heights always in 1/96 inch.

enum class LayoutUnits { Pixels, Millimetres }; // Pixels: 1/96 inch

struct LayoutPage
{
    double width = 215.9;  // paper as it stands in portrait, in millimetres (Letter)
    double height = 279.4;
    bool landscape = false;
    double marginLeft = 10; // millimetres
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
};

enum class BandKind {
    PageHeader,    // top of every page
    ColumnHeader,  // column headings: before the first row, or on every page with reprintOnNewPage
    GroupHeader,   // opens a group when its condition value changes
    MasterData,    // once per row of the master dataset
    GroupFooter,   // closes the group of groupHeader
    ReportSummary, // once after the last row
    PageFooter     // bottom of every page
};

// How a number in a text cell becomes text.
enum class DisplayFormatKind {
    None,     // the value's own text
    Numeric,  // printf-like pattern of the runtime's Format ("%2.2n")
    Float,    // number pattern of FormatFloat ("#,##0.00", "0.00")
    DateTime  // pattern of FormatDateTime
};

struct DisplayFormat
{
    DisplayFormatKind kind = DisplayFormatKind::None;
    QString pattern;
};

// Text with [...] expressions: [Dataset."FIELD"] a field of an offered dataset, [Page#] (or
// [Page]) the page number, [Date] and [Time] the start of the run, [DetailCount] the rows walked,
// any other name a report variable.
struct TextObject
{
    QString text;
    PageFont font;
    QColor color = Qt::black;
    QColor background; // invalid = transparent
    PageHAlign hAlign = PageHAlign::Left;
    PageVAlign vAlign = PageVAlign::Top;
    bool wordWrap = true;
    bool canGrow = false; // grows downward to hold its text, moving what lies below it
    PageFrame frame;      // frame width in 1/96 inch
    DisplayFormat format;
    bool expressions = true; // false: the text is shown as it stands, brackets included
};

// A picture from a blob field (PNG, JPEG or BMP), or a fixed image when no field is named.
struct PictureObject
{
    QString dataSet;
    QString field;
    QImage image;
    PagePictureMode mode = PagePictureMode::Center;
    QColor background;
};

enum class ShapeKind { Rectangle, Ellipse, HorizontalLine, VerticalLine };

// Lines run through the middle of the object's rectangle.
struct ShapeObject
{
    ShapeKind kind = ShapeKind::Rectangle;
    double penWidth = 1; // 1/96 inch
    QColor penColor = Qt::black;
    QColor brush; // invalid = not filled
};

struct LayoutObject
{
    using Content = std::variant<TextObject, PictureObject, ShapeObject>;

    QString name;
    QRectF rect; // layout units, from the band's top left corner
    bool visible = true;
    Content content;
};

struct LayoutBand
{
    QString name;
    BandKind kind = BandKind::MasterData;
    double height = 0; // layout units
    bool visible = true;
    QString dataSet;           // MasterData: the dataset walked
    QString conditionDataSet;  // GroupHeader: the value that defines the group, a field of the
    QString conditionField;    //   master dataset
    bool startNewPage = false; // GroupHeader: each group starts a page (except on a fresh page)
    QString groupHeader;       // GroupFooter: name of the header of its group
    bool reprintOnNewPage = false; // ColumnHeader
    QVector<LayoutObject> objects;
};

// A declared report variable; an entry whose name begins with a blank is a category.
struct LayoutVariable
{
    QString name;
    Variant value;
};

struct ReportLayout
{
    LayoutUnits units = LayoutUnits::Pixels;
    LayoutPage page;
    bool printIfEmpty = true; // false: a master dataset without rows gives no pages
    QVector<LayoutBand> bands; // group headers outermost first
    QVector<LayoutVariable> variables;

    // Band by name, nullptr when absent.
    LayoutBand *findBand(const QString &name);
    const LayoutBand *findBand(const QString &name) const;
    // Factor from layout units to 1/96 inch.
    double unitScale() const;
};

// Millimetres to 1/96 inch.
inline constexpr double pixelsPerMillimetre = 96.0 / 25.4;
