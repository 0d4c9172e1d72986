#pragma once

#include "ReportPages.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class PreviewPageView;

// The preview window: one prepared page at a time, zoom with fit, page navigation, print and
// export to PDF. It draws the pages it was given, which must outlive it.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    using ModalRunner = std::function<int(QDialog &dialog)>;

    explicit ReportPreview(const ReportPages &pages, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    int currentPage() const { return m_current; } // 0-based
    void setCurrentPage(int index);               // clamped to the pages
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void fitPageWidth();
    void fitWholePage();

    // Runs a dialog modally through the installed runner (QDialog::exec by default), so the forms
    // runtime can announce modal windows and tests can answer them.
    static int runModal(QDialog &dialog);
    // An empty runner restores QDialog::exec.
    static void setModalRunner(ModalRunner runner);

private:
    void buildLayout();
    void bindActions();
    void showPage();
    void choosePrint();
    void chooseExportPdf();
    void applyZoomChoice(int index);
    void showError(const QString &message);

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
