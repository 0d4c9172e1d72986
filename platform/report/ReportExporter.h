#pragma once

#include "ReportPages.h"

// A writer that turns prepared pages into a file (PDF, spreadsheet, text). Raises a runtime
// exception when the file cannot be written; an existing file is then left as it was.
class ReportExporter
{
public:
    virtual ~ReportExporter() = default;
    virtual void exportPages(const ReportPages &pages) = 0;
};
