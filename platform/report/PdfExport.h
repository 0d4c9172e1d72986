#pragma once

#include "ReportExporter.h"

#include <QString>

#include <functional>

// Writes prepared pages as a PDF: fonts embedded, text extractable, no protection. The target is
// replaced atomically: it is written beside the target and renamed when complete.
class PdfExport : public ReportExporter
{
public:
    QString fileName;
    QString title;
    QString author;
    QString subject;
    QString creator;
    bool showProgress = false; // a progress window while the pages are written
    // Called after each page is drawn, with the pages done and the page count.
    std::function<void(int done, int total)> onProgress;

    void exportPages(const ReportPages &pages) override;
};
