#pragma once

#include "ReportPages.h"

#include <QFont>

class QPainter;
class QPaintDevice;

// Draws prepared pages with a QPainter: the one painter behind the preview, the printer and the
// PDF writer. The painter's transform must map 1/96 inch to the device (see beginPage).
class PagePainter
{
public:
    // Scales the painter so that one unit is 1/96 inch on its device, times zoom.
    static void beginPage(QPainter &painter, double zoom = 1.0);
    static void paintPage(QPainter &painter, const ReportPage &page);

    // The Qt font for a page font on a device, sized so that its em is font.height painter units.
    static QFont font(const PageFont &font, const QPaintDevice *device);
    // Alignment and wrapping flags of a text cell, as QPainter::drawText takes them.
    static int textFlags(const PageText &text);
};
