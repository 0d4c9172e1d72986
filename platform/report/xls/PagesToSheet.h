#pragma once

#include "platform/report/ReportPages.h"

#include <functional>

class XlsSheet;
class XlsWorkbook;

// Lays prepared pages on one sheet. The grid comes from the edges of the page objects: each
// text cell fills the grid cells it covers (merged when more than one), numbers stay numbers
// with their display format, frames and straight lines become borders, the pages follow one
// another with a page break before each, and the space between objects stays as rows and
// columns of its own size. Pictures are placed over the cells they cover; shapes other than
// straight lines are not written. Where two text cells would
// share a grid cell, the earlier one keeps it and the later one keeps the part that is free.
class PagesToSheet
{
public:
    PagesToSheet(XlsWorkbook &workbook, XlsSheet &sheet);

    // progress, when given, is called after each page with the pages done and the page count.
    void write(const ReportPages &pages, const std::function<void(int done, int total)> &progress = {});

private:
    XlsWorkbook &m_workbook;
    XlsSheet &m_sheet;
};

// The spreadsheet format for a display format of the report engine: a Format pattern such as
// "%2.2n" or a FormatFloat pattern such as "#,##0.00". Empty means General.
QString spreadsheetNumberFormat(const QString &displayFormat);
