/*
 * Shows prepared pages in a scrolling view under a row of navigation, zoom, print and export
 * controls. The state is the current page index and the zoom: clicks and zoom choices go through
 * dispatch to handlers that change one of the two by way of setCurrentPage or setZoom, which clamp
 * the value and call showPage. showPage hands page and zoom to the view and refreshes the label
 * and buttons. Print and export take the whole page list and leave that state alone.
 */
#include "ReportPreview.h"

#include "PagePainter.h"
#include "PdfExport.h"
#include "ReportPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Draws one page at the preview's zoom; it only paints what preparation computed.
class PreviewPageView : public QWidget
{
public:
    explicit PreviewPageView(QWidget *parent) : QWidget(parent) {}

    // Keeps only a pointer into the page list, so the list must not change while the view can
    // still paint. Page sizes are in 1/96 inch: at 96 dpi and zoom 1.5, a page of 794 by 1123
    // makes a widget of 1191 by 1685 pixels.
    void show(const ReportPage *page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSizeF size = page ? page->size * zoom * logicalDpiX() / 96.0 : QSizeF();
        setFixedSize(size.toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_page)
            return;
        // This must be the zoom that show() sized the widget with, or page and widget would differ
        // in size.
        PagePainter::beginPage(painter, m_zoom);
        PagePainter::paintPage(painter, *m_page);
    }

private:
    const ReportPage *m_page = nullptr;
    double m_zoom = 1.0;
};

namespace {

struct ZoomChoice
{
    const char *caption;
    double zoom; // 0: fit the page width, -1: fit the whole page
};

// The row in the combo box is also the index into this table, and buildLayout preselects a row by
// number, so reordering entries affects both.
constexpr ZoomChoice zoomChoices[] = {
    {"Page width", 0}, {"Whole page", -1}, {"50%", 0.5}, {"75%", 0.75},
    {"100%", 1.0},     {"150%", 1.5},      {"200%", 2.0},
};

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

} // namespace

ReportPreview::ReportPreview(const ReportPages &pages, QObject *owner)
    : TForm(owner)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("ReportPreview"));
    SetCaption(tr("Preview"));
    // The widgets must exist before bindActions connects them and showPage fills them.
    buildLayout();
    bindActions();
    resize(900, 700);
    showPage();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildLayout()
{
    m_first = toolButton(this, QStringLiteral("btnFirst"), tr("|<"));
    m_prior = toolButton(this, QStringLiteral("btnPrior"), tr("<"));
    m_next = toolButton(this, QStringLiteral("btnNext"), tr(">"));
    m_last = toolButton(this, QStringLiteral("btnLast"), tr(">|"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_zoomChoice = new QComboBox(this);
    m_zoomChoice->setObjectName(QStringLiteral("cmbZoom"));
    for (const ZoomChoice &choice : zoomChoices)
        m_zoomChoice->addItem(tr(choice.caption));
    // Row 4 is 100%, which matches the initial m_zoom of 1.0, so no zoom has to be applied here.
    m_zoomChoice->setCurrentIndex(4);
    m_print = toolButton(this, QStringLiteral("btnPrint"), tr("Print"));
    m_exportPdf = toolButton(this, QStringLiteral("btnExportPdf"), tr("PDF"));

    auto *tools = new QHBoxLayout;
    for (QWidget *widget : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_prior),
                            static_cast<QWidget *>(m_pageLabel), static_cast<QWidget *>(m_next),
                            static_cast<QWidget *>(m_last), static_cast<QWidget *>(m_zoomChoice),
                            static_cast<QWidget *>(m_print), static_cast<QWidget *>(m_exportPdf)})
        tools->addWidget(widget);
    tools->addStretch();

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPageView(m_scroll);
    // A scroll area does not resize its widget by default, so the fixed size set by the view
    // decides when scroll bars appear.
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);
}

void ReportPreview::bindActions()
{
    const auto bind = [this](QToolButton *button, std::function<void()> handler) {
        // The connection holds its own copy of the handler, and with the form as context it ends
        // when the form is destroyed.
        connect(button, &QToolButton::clicked, this, [this, handler] { dispatch(this, handler); });
    };
    bind(m_first, [this] { setCurrentPage(0); });
    bind(m_prior, [this] { setCurrentPage(m_current - 1); });
    bind(m_next, [this] { setCurrentPage(m_current + 1); });
    bind(m_last, [this] { setCurrentPage(pageCount() - 1); });
    bind(m_print, [this] { choosePrint(); });
    bind(m_exportPdf, [this] { chooseExportPdf(); });
    // activated fires on a user's choice only, even of the row already selected, so picking a fit
    // again recomputes it after the window was resized.
    connect(m_zoomChoice, &QComboBox::activated, this,
            [this](int index) { dispatch(this, [this, index] { applyZoomChoice(index); }); });
}

int ReportPreview::pageCount() const
{
    return int(m_pages.size());
}

void ReportPreview::setCurrentPage(int index)
{
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs its
    // bounds in order. With 3 pages, index 5 becomes 2 and -1 becomes 0.
    m_current = std::clamp(index, 0, std::max(0, pageCount() - 1));
    showPage();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    showPage();
}

void ReportPreview::fitPageWidth()
{
    if (m_pages.isEmpty())
        return;
    const double available = m_scroll->viewport()->width() - 2 * m_scroll->frameWidth();
    // With 800 pixels available, a page 1000 units wide at 96 dpi gets zoom 0.8. The result is an
    // ordinary zoom that stays when another page is shown.
    setZoom(available / (m_pages[m_current].size.width() * logicalDpiX() / 96.0));
}

void ReportPreview::fitWholePage()
{
    if (m_pages.isEmpty())
        return;
    const QSizeF page = m_pages[m_current].size * logicalDpiX() / 96.0;
    const QSize available = m_scroll->viewport()->size();
    // The smaller ratio wins, so neither side of the page overflows the viewport.
    setZoom(std::min(available.width() / page.width(), available.height() / page.height()));
}

void ReportPreview::applyZoomChoice(int index)
{
    const double zoom = zoomChoices[index].zoom;
    if (zoom == 0)
        fitPageWidth();
    else if (zoom < 0)
        fitWholePage();
    else
        setZoom(zoom);
}

void ReportPreview::showPage()
{
    const bool any = !m_pages.isEmpty();
    // m_current starts at 0 and is clamped on each change, so it is a valid index whenever there
    // are pages.
    m_view->show(any ? &m_pages[m_current] : nullptr, m_zoom);
    m_pageLabel->setText(any ? tr("%1 / %2").arg(m_current + 1).arg(pageCount()) : tr("0 / 0"));
    m_first->setEnabled(m_current > 0);
    m_prior->setEnabled(m_current > 0);
    // With no pages this compares 1 with 0, so all four navigation buttons are disabled.
    m_next->setEnabled(m_current + 1 < pageCount());
    m_last->setEnabled(m_current + 1 < pageCount());
    m_print->setEnabled(any);
    m_exportPdf->setEnabled(any);
}

void ReportPreview::choosePrint()
{
    const std::unique_ptr<QPrinter> printer = ReportPrinter::createPrinter();
    ReportPrinter::printPages(m_pages, *printer);
}

void ReportPreview::chooseExportPdf()
{
    TSaveDialog dialog;
    dialog.SetTitle(tr("Export to PDF"));
    dialog.SetFilter(tr("PDF files (*.pdf)|*.pdf"));
    dialog.SetDefaultExt(QStringLiteral("pdf"));
    dialog.SetOptions(TSaveDialog::ofOverwritePrompt);
    if (!dialog.Execute())
        return;
    PdfExport pdf;
    pdf.fileName = dialog.FileName();
    pdf.title = Caption();
    pdf.showProgress = true;
    pdf.exportPages(m_pages);
}
