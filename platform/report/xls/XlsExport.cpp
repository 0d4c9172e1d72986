/*
 * Checks the file name, lays the pages out on a single sheet in memory and then saves the
 * workbook, reporting progress after each page to the optional window and the optional callback.
 */
#include "XlsExport.h"

#include "PagesToSheet.h"
#include "XlsWorkbook.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QProgressDialog>

#include <memory>

namespace {

std::unique_ptr<QProgressDialog> progressWindow(int total)
{
    // A progress dialog is a widget and needs a QApplication; a console program gets no window and
    // the export goes on without one.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    auto window = std::make_unique<QProgressDialog>(QObject::tr("Writing spreadsheet..."), QString(), 0, total);
    window->setMinimumDuration(0);
    window->setWindowModality(Qt::ApplicationModal);
    return window;
}

} // namespace

void XlsExport::exportPages(const ReportPages &pages)
{
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("No file name was given for the spreadsheet export"));
    const std::unique_ptr<QProgressDialog> progress = showProgress ? progressWindow(int(pages.size())) : nullptr;
    XlsWorkbook workbook;
    XlsSheet &sheet = workbook.addSheet(QStringLiteral("Hoja1"));
    PagesToSheet(workbook, sheet).write(pages, [&](int done, int total) {
        if (progress)
            progress->setValue(done);
        if (onProgress)
            onProgress(done, total);
    });
    workbook.save(fileName);
}
