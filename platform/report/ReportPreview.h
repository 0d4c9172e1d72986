#pragma once

#include "ReportPages.h"
#include "platform/vcl/Forms.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class PreviewPageView;

// The preview window, a form of the forms runtime: one prepared page at a time, zoom with fit,
// page navigation, print and export to PDF. It draws the pages it was given, which must outlive
// it. Create it with TForm::Create<ReportPreview>(pages).
class ReportPreview : public TForm
{
    Q_OBJECT

public:
    explicit ReportPreview(const ReportPages &pages, QObject *owner = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    int currentPage() const { return m_current; } // 0-based
    void setCurrentPage(int index);               // clamped to the pages
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void fitPageWidth();
    void fitWholePage();

private:
    void buildLayout();
    void bindActions();
    void showPage();
    void choosePrint();
    void chooseExportPdf();
    void applyZoomChoice(int index);

    const ReportPages &m_pages;
    int m_current = 0;
    double m_zoom = 1.0;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomChoice = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_exportPdf = nullptr;
    QScrollArea *m_scroll = nullptr;
    PreviewPageView *m_view = nullptr;
};
