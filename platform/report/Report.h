#pragma once

#include "ReportEvents.h"
#include "ReportLayout.h"
#include "ReportPages.h"
#include "platform/rtl/Component.h"

#include <QHash>
#include <QPointer>

#include <functional>

class ReportExporter;
class ReportPreview;
class TDataSet;

// A report component: its layout, the datasets it is offered, the callbacks that stand in for its
// script, and its prepared pages. Preparing again starts from nothing unless asked to add.
class Report : public TComponent
{
    Q_OBJECT

public:
    explicit Report(QObject *owner = nullptr, const QString &name = QString());
    ~Report() override;

    ReportLayout &layout() { return m_layout; }
    const ReportLayout &layout() const { return m_layout; }
    ReportEvents &events() { return m_events; }

    // Offers a dataset to the layout under a user name ("QryGnEmpre"); nullptr withdraws it.
    void setDataSet(const QString &userName, TDataSet *dataSet);
    const QHash<QString, TDataSet *> &dataSets() const { return m_dataSets; }

    // Called when a preview window has been created, before it shows (see PreviewForm).
    std::function<void(Report *sender)> OnPreview;

    // Prepares the pages; false when the run was cancelled by the report-start event.
    bool PrepareReport(bool clearLastReport = true);
    // Prepares and shows the pages in a modal preview window.
    void ShowReport(bool clearLastReport = true);
    // Shows the prepared pages in a modal preview window.
    void ShowPreparedReport();
    // Prints the prepared pages on the default printer (ReportPrinter); false when there are none.
    bool Print();
    // Writes the prepared pages; false when there are none.
    bool Export(ReportExporter &exporter);
    // Replaces the layout by the file's; a missing file raises, or leaves the layout as it was
    // when raiseIfMissing is false (and returns false).
    bool LoadFromFile(const QString &fileName, bool raiseIfMissing = true);
    void SaveToFile(const QString &fileName) const;
    // There is no interactive designer: the layout is prepared and shown in the preview window.
    void DesignReport();

    // The preview window while one is open, else nullptr.
    ReportPreview *PreviewForm() const;
    const ReportPages &PreparedPages() const { return m_pages; }

private:
    ReportLayout m_layout;
    ReportEvents m_events;
    QHash<QString, TDataSet *> m_dataSets;
    ReportPages m_pages;
    QPointer<ReportPreview> m_preview;
};
