#pragma once

#include "ReportLayout.h"
#include "ReportPages.h"

#include <QHash>
#include <QImage>

class ReportContext;

// Turns one band of the layout into page items: evaluates the texts, grows cells that may grow,
// moves the objects below a grown cell down, and decodes pictures.
class BandBuilder
{
public:
    explicit BandBuilder(double unitScale);

    struct Result
    {
        QVector<PageItem> items; // relative to the band's top left corner, in 1/96 inch
        double height = 0;       // 1/96 inch
    };

    // Evaluates the band's texts once (each [...] reaches the context once per object).
    Result build(const LayoutBand &band, ReportContext &values);

private:
    struct Placed
    {
        QRectF rect; // 1/96 inch, relative to the band
        PageItem item;
        double moved = 0; // how far its bottom went down by growing or moving
    };

    QVector<Placed> layOut(const LayoutBand &band, ReportContext &values);
    double height(const LayoutBand &band, const QVector<Placed> &placed) const;
    PageText makeText(const LayoutObject &object, const TextObject &text, ReportContext &values) const;
    PagePicture makePicture(const LayoutObject &object, const PictureObject &picture, ReportContext &values);
    PageItem makeShape(const LayoutObject &object, const ShapeObject &shape) const;
    QRectF scaled(const QRectF &rect) const;
    double textHeight(const PageText &text) const;
    QImage decode(const QByteArray &bytes);

    double m_scale;
    QHash<QByteArray, QImage> m_pictures;
};

// Appends items moved by offset.
void appendTranslated(QVector<PageItem> &out, const QVector<PageItem> &items, QPointF offset);
