/*
 * Holds a layout with its callbacks, offered datasets and prepared pages, and passes them to the
 * classes that do the work. PrepareReport fills m_pages, which the preview, Print and Export then
 * read, so preparing comes first. Print and Export return false when there are no pages.
 */
#include "Report.h"

#include "LayoutFile.h"
#include "ReportExporter.h"
#include "ReportPreparer.h"
#include "ReportPreview.h"
#include "ReportPrinter.h"
#include "platform/rtl/Exceptions.h"

#include <QFileInfo>

Report::Report(QObject *owner, const QString &name)
    : TComponent(owner, name)
{
}

Report::~Report() = default;

void Report::setDataSet(const QString &userName, TDataSet *dataSet)
{
    // Only the pointer is stored, so the dataset must outlive its entry. Offering the same name
    // again replaces the earlier dataset.
    if (dataSet)
        m_dataSets.insert(userName, dataSet);
    else
        m_dataSets.remove(userName);
}

bool Report::PrepareReport(bool clearLastReport)
{
    if (clearLastReport)
        m_pages.clear();
    ReportPreparer preparer(m_layout, m_events, m_dataSets);
    const ReportPages pages = preparer.run();
    m_pages += pages;
    // The result describes this run alone: when adding to earlier pages, it can be false while
    // m_pages still holds some.
    return !pages.isEmpty();
}

void Report::ShowReport(bool clearLastReport)
{
    PrepareReport(clearLastReport);
    ShowPreparedReport();
}

void Report::ShowPreparedReport()
{
    // The deleter frees the form on every way out, including an exception from OnPreview.
    const auto free = [](ReportPreview *form) { form->Free(); };
    const std::unique_ptr<ReportPreview, decltype(free)> preview(TForm::Create<ReportPreview>(m_pages), free);
    // Set before the callback, which reaches the window through PreviewForm().
    m_preview = preview.get();
    if (OnPreview)
        OnPreview(this);
    preview->ShowModal();
}

bool Report::Print()
{
    if (m_pages.isEmpty())
        return false;
    const std::unique_ptr<QPrinter> printer = ReportPrinter::createPrinter();
    ReportPrinter::printPages(m_pages, *printer);
    return true;
}

bool Report::Export(ReportExporter &exporter)
{
    if (m_pages.isEmpty())
        return false;
    exporter.exportPages(m_pages);
    return true;
}

bool Report::LoadFromFile(const QString &fileName, bool raiseIfMissing)
{
    if (!QFileInfo::exists(fileName)) {
        if (raiseIfMissing)
            throw Exception(QStringLiteral("The layout file \"%1\" does not exist").arg(fileName));
        return false;
    }
    // The assignment happens only after a successful load, so a file that raises leaves the
    // current layout in place.
    m_layout = LayoutFile::load(fileName);
    return true;
}

void Report::SaveToFile(const QString &fileName) const
{
    LayoutFile::save(m_layout, fileName);
}

void Report::DesignReport()
{
    ShowReport(true);
}

ReportPreview *Report::PreviewForm() const
{
    return m_preview.data();
}
