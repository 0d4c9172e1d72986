#pragma once

#include "platform/report/ReportExporter.h"

#include <QString>

#include <functional>

// Writes prepared pages as an Excel 97-2003 workbook (.xls) with one sheet laid out by
// PagesToSheet: numbers as numbers, every page break kept, page headers and footers as they
// stand on the pages. The target is replaced only once the new file is complete; any failure
// raises Exception and leaves an existing file untouched.
class XlsExport : public ReportExporter
{
public:
    QString fileName;
    bool showProgress = false; // a progress window while the pages are laid out
    // Called after each page is laid out, with the pages done and the page count.
    std::function<void(int done, int total)> onProgress;

    void exportPages(const ReportPages &pages) override;
};
