/*
 * Prints prepared pages through a QPrinter made by a replaceable factory, or by defaultPrinter
 * when none is set. createPrinter supplies the printer and printPages runs one job on it, giving
 * each page its own sheet layout.
 */
#include "ReportPrinter.h"

#include "PagePainter.h"
#include "platform/rtl/Exceptions.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinterInfo>

namespace {

ReportPrinter::Factory &installedFactory()
{
    // Returned by reference so that setFactory can assign to it; it starts out empty, which
    // selects defaultPrinter.
    static ReportPrinter::Factory factory;
    return factory;
}

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw Exception(QStringLiteral("No default printer is installed"));
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

} // namespace

void setSheetLayout(QPagedPaintDevice &device, const ReportPage &page)
{
    // QPageSize takes the portrait size and QPageLayout turns it. A landscape page of 1123 by 794
    // becomes 794 by 1123, then 595.5 by 842.25 points.
    const QSizeF portrait = page.landscape ? page.size.transposed() : page.size;
    const QPageSize size(portrait * 72.0 / 96.0, QPageSize::Point);
    device.setPageLayout(QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
}

void ReportPrinter::printPages(const ReportPages &pages, QPrinter &printer)
{
    if (pages.isEmpty())
        return;
    // Puts the origin at the corner of the paper instead of the printable area.
    printer.setFullPage(true);
    // begin() starts the first page, so its layout has to be set before.
    setSheetLayout(printer, pages.first());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("The printer \"%1\" could not start printing").arg(printer.printerName()));
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // A layout applies from the next page on, so it must precede newPage().
            setSheetLayout(printer, pages[i]);
            printer.newPage();
        }
        // Save and restore keep painter changes made for one page from adding up on the next.
        painter.save();
        PagePainter::beginPage(painter);
        PagePainter::paintPage(painter, pages[i]);
        painter.restore();
    }
    if (!painter.end())
        throw Exception(QStringLiteral("The printer \"%1\" reported an error").arg(printer.printerName()));
}

std::unique_ptr<QPrinter> ReportPrinter::createPrinter()
{
    const Factory &factory = installedFactory();
    return factory ? factory() : defaultPrinter();
}

void ReportPrinter::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}
