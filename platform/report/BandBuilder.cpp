/*
 * Lays out one band for the current values: build runs layOut, which evaluates the visible
 * objects, lets texts grow and pushes lower objects down, and then takes the band's height from
 * the placed cells. Positions are layout units multiplied by m_scale and stay relative to the
 * band's corner until appendTranslated moves the finished items. Decoded pictures are kept in the
 * builder between calls, so reusing one instance for many bands saves decoding a repeated picture.
 */
#include "BandBuilder.h"

#include "PagePainter.h"
#include "ReportEvents.h"
#include "TextTemplate.h"
#include "platform/rtl/Exceptions.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

// Text is measured on a 96 dpi device, the unit of the pages.
const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(96 / 0.0254));
        image.setDotsPerMeterY(qRound(96 / 0.0254));
        return image;
    }();
    return device;
}

// Edges that only touch do not overlap: columns 0 to 50 and 50 to 100 are apart, so growth in one
// leaves the other in place.
bool overlapsHorizontally(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right();
}

// A few distinct pictures repeat on every page (the logo): keep their decoded form.
constexpr int pictureCacheLimit = 32;

} // namespace

BandBuilder::BandBuilder(double unitScale)
    : m_scale(unitScale)
{
}

BandBuilder::Result BandBuilder::build(const LayoutBand &band, ReportContext &values)
{
    const QVector<Placed> placed = layOut(band, values);
    Result result;
    result.items.reserve(placed.size());
    for (const Placed &p : placed) {
        PageItem item = p.item;
        std::visit([&p](auto &primitive) {
            // A line has no rect; layOut has already shifted its end points.
            if constexpr (!std::is_same_v<std::decay_t<decltype(primitive)>, PageLine>)
                primitive.rect = p.rect;
        }, item);
        result.items.append(std::move(item));
    }
    result.height = height(band, placed);
    return result;
}

double BandBuilder::height(const LayoutBand &band, const QVector<Placed> &placed) const
{
    // The band grows with cells that grew or moved; cells drawn beyond a band of fixed content
    // do not change its height.
    double result = band.height * m_scale;
    for (const Placed &p : placed) {
        // A cell that moved counts with its whole bottom edge: in a band 40 high, a cell from 10
        // to 30 that grows down to 55 makes the band 55, while one that grows down to 35 leaves it
        // at 40.
        if (p.moved > 0.001)
            result = std::max(result, p.rect.bottom());
    }
    return result;
}

// Works in the order of band.objects and looks back only at objects already placed, so an object
// must come after those above it to be pushed by them. placed and designRects share one index and
// have to be appended together.
QVector<BandBuilder::Placed> BandBuilder::layOut(const LayoutBand &band, ReportContext &values)
{
    QVector<Placed> placed;
    QVector<QRectF> designRects;
    for (const LayoutObject &object : band.objects) {
        // A hidden object is not evaluated and pushes nothing down.
        if (!object.visible)
            continue;
        const QRectF design = scaled(object.rect);
        double shift = 0;
        for (int i = 0; i < placed.size(); ++i) {
            // Which object lies above is judged by design positions, since the placed ones may
            // have shifted; the tolerance absorbs rounding from the scaling.
            if (designRects[i].bottom() <= design.top() + 0.001 && overlapsHorizontally(designRects[i], design))
                shift = std::max(shift, placed[i].moved);
        }
        QRectF rect = design.translated(0, shift);
        PageItem item = std::visit([&](const auto &content) -> PageItem {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, TextObject>) {
                PageText text = makeText(object, content, values);
                if (content.canGrow) {
                    // textHeight reads the width from text.rect, so the rect has to be set before
                    // the call. The cell can grow but does not shrink below its design height.
                    text.rect = rect;
                    rect.setHeight(std::max(rect.height(), textHeight(text)));
                }
                return text;
            } else if constexpr (std::is_same_v<T, PictureObject>) {
                return makePicture(object, content, values);
            } else {
                return makeShape(object, content);
            }
        }, object.content);
        if (auto *line = std::get_if<PageLine>(&item)) {
            line->from += QPointF(0, shift);
            line->to += QPointF(0, shift);
        }
        // The last value adds shift and growth, so it carries on down a column: a cell pushed by
        // 15 that grows by 5 has moved 20, and the next one below it starts 20 lower.
        placed.append({rect, std::move(item), rect.bottom() - design.bottom()});
        designRects.append(design);
    }
    return placed;
}

PageText BandBuilder::makeText(const LayoutObject &object, const TextObject &text, ReportContext &values) const
{
    PageText cell;
    cell.font = text.font;
    cell.color = text.color;
    cell.background = text.background;
    cell.hAlign = text.hAlign;
    cell.vAlign = text.vAlign;
    cell.wordWrap = text.wordWrap;
    cell.frame = text.frame;
    if (!text.expressions) {
        cell.text = text.text;
        return cell;
    }
    const QVector<TextPart> parts = parseTextTemplate(text.text);
    for (const TextPart &part : parts) {
        if (!part.expression) {
            cell.text += part.text;
            continue;
        }
        Variant value;
        try {
            value = values.value(part.text);
        } catch (const Exception &error) {
            throw Exception(QStringLiteral("%1: %2").arg(object.name, error.message()));
        }
        cell.text += displayText(value, text.format);
        // Only a template that is one single expression keeps its number and pattern; "Total: [x]"
        // has two parts, so just the text remains.
        if (parts.size() == 1 && value.isNumeric()) {
            cell.value = value;
            cell.displayFormat = text.format.pattern;
        }
    }
    return cell;
}

PagePicture BandBuilder::makePicture(const LayoutObject &object, const PictureObject &picture, ReportContext &values)
{
    PagePicture result;
    result.mode = picture.mode;
    result.background = picture.background;
    if (picture.field.isEmpty()) {
        result.image = picture.image;
        return result;
    }
    const QString expression = QStringLiteral("%1.\"%2\"").arg(picture.dataSet, picture.field);
    try {
        const Variant bytes = values.value(expression);
        result.image = bytes.isEmptyOrNull() ? QImage() : decode(bytes.toBytes()); // a null blob shows nothing
    } catch (const Exception &error) {
        throw Exception(QStringLiteral("%1: %2").arg(object.name, error.message()));
    }
    return result;
}

// A line runs through the middle of the scaled rectangle: with top 10 and height 4 it lies at 12.
// The result holds the design position; layOut shifts lines afterwards and build replaces the rect
// of other shapes. The pen width is passed on unscaled.
PageItem BandBuilder::makeShape(const LayoutObject &object, const ShapeObject &shape) const
{
    const QRectF rect = scaled(object.rect);
    switch (shape.kind) {
    case ShapeKind::HorizontalLine:
        return PageLine{QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()),
                        shape.penWidth, shape.penColor};
    case ShapeKind::VerticalLine:
        return PageLine{QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()),
                        shape.penWidth, shape.penColor};
    case ShapeKind::Rectangle:
    case ShapeKind::Ellipse:
        break;
    }
    return PageShape{rect, shape.kind == ShapeKind::Ellipse ? PageShapeKind::Ellipse : PageShapeKind::Rectangle,
                     shape.penWidth, shape.penColor, shape.brush};
}

QRectF BandBuilder::scaled(const QRectF &rect) const
{
    return QRectF(rect.left() * m_scale, rect.top() * m_scale, rect.width() * m_scale, rect.height() * m_scale);
}

double BandBuilder::textHeight(const PageText &text) const
{
    const QFontMetricsF metrics(PagePainter::font(text.font, &measureDevice()), &measureDevice());
    // The rectangle limits the text in width only. The vertical flags are dropped because
    // alignment in a rectangle 1e6 high would shift the text without changing its height.
    const QRectF bounds(0, 0, text.rect.width(), 1e6);
    return metrics.boundingRect(bounds, PagePainter::textFlags(text) & ~Qt::AlignVertical_Mask, text.text).height();
}

QImage BandBuilder::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    auto cached = m_pictures.constFind(bytes);
    if (cached != m_pictures.constEnd())
        return *cached;
    QImage image;
    image.loadFromData(bytes); // unreadable data gives no picture, like a cell left empty
    // Emptying the whole cache at the limit bounds its size without tracking use: the 33rd
    // distinct picture starts a new cache.
    if (m_pictures.size() >= pictureCacheLimit)
        m_pictures.clear();
    // A failed decode is stored too, as a null image, and is not tried again while it stays
    // cached.
    m_pictures.insert(bytes, image);
    return image;
}

void appendTranslated(QVector<PageItem> &out, const QVector<PageItem> &items, QPointF offset)
{
    // Each item is copied, so the same built band can be placed again at another offset.
    for (PageItem item : items) {
        std::visit([offset](auto &primitive) {
            if constexpr (std::is_same_v<std::decay_t<decltype(primitive)>, PageLine>) {
                primitive.from += offset;
                primitive.to += offset;
            } else {
                primitive.rect.translate(offset);
            }
        }, item);
        out.append(std::move(item));
    }
}
