#pragma once

#include "ReportPages.h"

#include <QPrinter>

#include <functional>
#include <memory>

// Printing of prepared pages. The printer comes from a replaceable factory: the system's default
// printer unless a test installs a printer that writes a file.
class ReportPrinter
{
public:
    using Factory = std::function<std::unique_ptr<QPrinter>()>;

    // Prints every page on the printer, each page at its own size and orientation.
    static void printPages(const ReportPages &pages, QPrinter &printer);
    // A printer from the installed factory; raises when there is no default printer.
    static std::unique_ptr<QPrinter> createPrinter();
    // Installs a factory; an empty one restores the default printer.
    static void setFactory(Factory factory);
};

class QPagedPaintDevice;
// Sets the device's page to the prepared page's sheet, with no margins.
void setSheetLayout(QPagedPaintDevice &device, const ReportPage &page);
