/*
 * Paints prepared pages by turning their items into QPainter calls. A caller first sets the scale
 * with beginPage, then paintPage walks the items in list order, so a later item covers an earlier
 * one. The type held by an item picks the matching draw overload. These overloads share one
 * painter and set the pen, font or brush they use themselves, so an item does not depend on what
 * the one before it left behind.
 */
#include "PagePainter.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

Qt::Alignment horizontalFlag(PageHAlign align)
{
    switch (align) {
    case PageHAlign::Left: return Qt::AlignLeft;
    case PageHAlign::Center: return Qt::AlignHCenter;
    case PageHAlign::Right: return Qt::AlignRight;
    case PageHAlign::Justify: return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

Qt::Alignment verticalFlag(PageVAlign align)
{
    switch (align) {
    case PageVAlign::Top: return Qt::AlignTop;
    case PageVAlign::Center: return Qt::AlignVCenter;
    case PageVAlign::Bottom: return Qt::AlignBottom;
    }
    return Qt::AlignTop;
}

void fill(QPainter &painter, const QRectF &rect, const QColor &color)
{
    // An invalid colour means no background: whatever was painted underneath stays visible.
    if (color.isValid())
        painter.fillRect(rect, color);
}

void drawFrame(QPainter &painter, const QRectF &rect, const PageFrame &frame)
{
    if (frame.sides == FrameSide::None)
        return;
    // The pen is centred on the edge, so a frame of width 2 reaches 1 unit outside the rectangle.
    // Flat caps end the lines exactly at the corners instead of half a pen width beyond.
    painter.setPen(QPen(frame.color, frame.width, Qt::SolidLine, Qt::FlatCap));
    if (frame.sides.testFlag(FrameSide::Top))
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (frame.sides.testFlag(FrameSide::Bottom))
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (frame.sides.testFlag(FrameSide::Left))
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.sides.testFlag(FrameSide::Right))
        painter.drawLine(rect.topRight(), rect.bottomRight());
}

void draw(QPainter &painter, const PageText &text)
{
    // The order matters: a background painted later would hide the text, and the frame comes last
    // so that neither covers it. An empty cell still gets its background and frame.
    fill(painter, text.rect, text.background);
    if (!text.text.isEmpty()) {
        painter.setFont(PagePainter::font(text.font, painter.device()));
        painter.setPen(text.color);
        painter.drawText(text.rect, PagePainter::textFlags(text), text.text);
    }
    drawFrame(painter, text.rect, text.frame);
}

void draw(QPainter &painter, const PagePicture &picture)
{
    fill(painter, picture.rect, picture.background);
    if (picture.image.isNull())
        return;
    if (picture.mode == PagePictureMode::Stretch) {
        painter.drawImage(picture.rect, picture.image);
        return;
    }
    // Centred at its own size (1 image pixel = 1/96 inch), shrunk to fit when larger.
    QSizeF size = picture.image.size();
    // For example, a 400 x 200 image in a 100 x 100 rectangle becomes 100 x 50 with 25 units free
    // above and below, while a 50 x 20 image keeps its size.
    if (size.width() > picture.rect.width() || size.height() > picture.rect.height())
        size.scale(picture.rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(picture.rect.center());
    painter.drawImage(target, picture.image);
}

void draw(QPainter &painter, const PageLine &line)
{
    painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line.from, line.to);
}

void draw(QPainter &painter, const PageShape &shape)
{
    painter.setPen(QPen(shape.penColor, shape.penWidth));
    painter.setBrush(shape.brush.isValid() ? QBrush(shape.brush) : QBrush(Qt::NoBrush));
    switch (shape.kind) {
    case PageShapeKind::Rectangle: painter.drawRect(shape.rect); break;
    case PageShapeKind::Ellipse: painter.drawEllipse(shape.rect); break;
    }
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void PagePainter::beginPage(QPainter &painter, double zoom)
{
    // At zoom 1 a 1200 dpi device gets a factor of 1200 / 96 = 12.5. The scale multiplies the
    // transform already set, so callers painting several pages must restore the painter between
    // them.
    const double scale = painter.device()->logicalDpiX() / 96.0 * zoom;
    painter.scale(scale, painter.device()->logicalDpiY() / 96.0 * zoom);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void PagePainter::paintPage(QPainter &painter, const ReportPage &page)
{
    // The call is resolved at compile time for each type a PageItem can hold, so a new item type
    // does not compile until it has a draw overload.
    for (const PageItem &item : page.items)
        std::visit([&painter](const auto &primitive) { draw(painter, primitive); }, item);
}

QFont PagePainter::font(const PageFont &font, const QPaintDevice *device)
{
    QFont result(font.family);
    // Point sizes are turned into pixels by the device's resolution; undo that so the em is
    // font.height painter units on any device.
    const double dpi = device ? device->logicalDpiY() : 96.0;
    // A height of 16 gives 12 pt at 96 dpi and 0.96 pt at 1200 dpi; both come to 16 pixels before
    // the painter's scale is applied. The height must be above zero, because Qt rejects other
    // point sizes.
    result.setPointSizeF(font.height * 72.0 / dpi);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    // Hinting would fit glyphs to the pixel grid, and text widths could then differ between
    // screen, printer and PDF.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

int PagePainter::textFlags(const PageText &text)
{
    // Qt::TextDontClip is not among the flags, so Qt clips text that overruns its rectangle.
    int flags = int(horizontalFlag(text.hAlign) | verticalFlag(text.vAlign));
    if (text.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}
