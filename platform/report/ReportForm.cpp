/*
 * Describes a report as a tree of components, bands owned by the form and elements owned by bands,
 * and prepares it through the same layout engine as other reports. toLayout turns the tree into a
 * ReportLayout; Prepare adds the datasets and the callbacks, then keeps the resulting pages in
 * m_pages for Print and Export. The tree is read twice: once for the layout, and again band by
 * band during the run, so that handlers can change elements just before they print.
 */
#include "ReportForm.h"

#include "ReportExporter.h"
#include "ReportPreparer.h"
#include "ReportPrinter.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exceptions.h"

namespace {

BandKind bandKind(FormBandType type)
{
    switch (type) {
    case FormBandType::PageHeader: return BandKind::PageHeader;
    case FormBandType::ColumnHeader: return BandKind::ColumnHeader;
    case FormBandType::GroupHeader: return BandKind::GroupHeader;
    case FormBandType::Detail: return BandKind::MasterData;
    case FormBandType::GroupFooter: return BandKind::GroupFooter;
    case FormBandType::Summary: return BandKind::ReportSummary;
    case FormBandType::PageFooter: return BandKind::PageFooter;
    }
    return BandKind::MasterData;
}

// Finds directly owned components by type. Derived classes match as well, so a FormGroup turns up
// among the FormBand results.
template <class T>
QList<T *> owned(const QObject *owner)
{
    QList<T *> result;
    for (QObject *component : ownedComponents(owner)) {
        if (auto *typed = qobject_cast<T *>(component))
            result.append(typed);
    }
    return result;
}

QVector<LayoutObject> bandObjects(const FormBand *band)
{
    QVector<LayoutObject> objects;
    for (const FormElement *element : band->Elements())
        objects.append(element->toObject());
    return objects;
}

// Dataset Qry and field CODE give [Qry."CODE"]. The name must be the one under which Prepare
// offers the dataset, or the expression has nothing to refer to.
QString fieldExpression(const TDataSet *dataSet, const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(dataSet->Name(), field);
}

} // namespace

ReportForm::ReportForm(QObject *owner, const QString &name)
    : TComponent(owner, name)
{
}

ReportForm::~ReportForm() = default;

void ReportForm::SetDataSet(TDataSet *dataSet)
{
    m_dataSet = dataSet;
}

QList<FormBand *> ReportForm::Bands() const
{
    return owned<FormBand>(this);
}

ReportLayout ReportForm::toLayout() const
{
    ReportLayout layout;
    layout.units = LayoutUnits::Millimetres;
    layout.page = m_page;
    layout.printIfEmpty = m_printIfEmpty;
    const QList<FormBand *> bands = Bands();
    for (const FormBand *band : bands) {
        LayoutBand result;
        result.name = band->Name();
        result.kind = bandKind(band->BandType());
        result.height = band->Height();
        result.visible = band->Enabled();
        // Only column headers ask to be repeated at the top of a new page.
        result.reprintOnNewPage = band->BandType() == FormBandType::ColumnHeader;
        // A detail band prints once per row of the form's dataset, so a layout with such a band
        // cannot be built without one.
        if (band->BandType() == FormBandType::Detail) {
            if (!m_dataSet)
                throw Exception(QStringLiteral("%1: the report has no dataset").arg(Name()));
            result.dataSet = m_dataSet->Name();
        }
        if (const auto *group = qobject_cast<const FormGroup *>(band)) {
            // The expression is split at its first dot: Qry.CODE gives dataset Qry and field CODE.
            const qsizetype dot = group->Expression().indexOf(QLatin1Char('.'));
            result.conditionDataSet = group->Expression().left(dot);
            result.conditionField = dot < 0 ? group->Expression() : group->Expression().mid(dot + 1);
            result.startNewPage = group->ForceNewPage();
        }
        // The link is stored on the group, not on its footer, so a footer finds its header by
        // searching the groups for one that points back to it. If several do, the last one wins.
        for (const FormBand *other : bands) {
            const auto *group = qobject_cast<const FormGroup *>(other);
            if (group && group->FooterBand() == band)
                result.groupHeader = group->Name();
        }
        result.objects = bandObjects(band);
        layout.bands.append(result);
    }
    return layout;
}

bool ReportForm::Prepare()
{
    // Cleared before anything can raise, so a failed run leaves no earlier pages for Print or
    // Export to pick up.
    m_pages.clear();
    const ReportLayout layout = toLayout();
    ReportEvents events;
    // A handler that clears print cancels the run, which leaves no pages and makes Prepare return
    // false. The layout has been built by then, so page settings changed in the handler do not
    // reach this run.
    events.onReportStart = [this](ReportContext &, bool &print) {
        if (BeforePrint)
            BeforePrint(this, print);
    };
    QHash<QString, TDataSet *> dataSets;
    const auto offer = [this, &dataSets](TDataSet *dataSet) {
        if (!dataSet)
            return;
        // Expressions refer to datasets by name alone. Many elements may offer the same dataset,
        // but two different ones under one name could not be told apart and raise.
        TDataSet *known = dataSets.value(dataSet->Name());
        if (known && known != dataSet)
            throw Exception(QStringLiteral("%1: two datasets are named \"%2\"").arg(Name(), dataSet->Name()));
        dataSets.insert(dataSet->Name(), dataSet);
    };
    offer(m_dataSet.data());
    // Band names must be distinct: handlers are stored by name, and a second insert would replace
    // the first.
    for (FormBand *band : Bands()) {
        for (FormElement *element : band->Elements()) {
            if (auto *text = qobject_cast<FormDBText *>(element))
                offer(text->DataSet());
            else if (auto *image = qobject_cast<FormDBImage *>(element))
                offer(image->DataSet());
        }
        // Handlers change captions and sizes: the band prints as it stands after its handler.
        events.beforePrint.insert(band->Name(), [band](BandPrint &print) {
            // Starts as true so that a band without a handler prints.
            bool printBand = true;
            if (band->BeforePrint)
                band->BeforePrint(band, printBand);
            print.print = printBand;
            // Height and objects are read again only after the handler has run; read earlier, they
            // would miss its changes. The callback holds a plain pointer, so handlers must not
            // destroy a band during the run.
            print.band.height = band->Height();
            // Both flags must agree: a handler enabling its band does not bring back a copy
            // already marked invisible.
            print.band.visible = print.band.visible && band->Enabled();
            print.band.objects = bandObjects(band);
        });
    }
    ReportPreparer preparer(layout, events, dataSets);
    m_pages = preparer.run();
    return !m_pages.isEmpty();
}

bool ReportForm::Print()
{
    // These are the pages of the last Prepare; later changes to bands or elements show only after
    // preparing again.
    if (m_pages.isEmpty())
        return false;
    const std::unique_ptr<QPrinter> printer = ReportPrinter::createPrinter();
    ReportPrinter::printPages(m_pages, *printer);
    return true;
}

bool ReportForm::Export(ReportExporter &exporter)
{
    if (m_pages.isEmpty())
        return false;
    exporter.exportPages(m_pages);
    return true;
}

FormBand::FormBand(QObject *owner, const QString &name, FormBandType type, double height)
    : TComponent(owner, name)
    , m_type(type)
    , m_height(height)
{
}

QList<FormElement *> FormBand::Elements() const
{
    return owned<FormElement>(this);
}

FormGroup::FormGroup(QObject *owner, const QString &name, double height)
    : FormBand(owner, name, FormBandType::GroupHeader, height)
{
}

// The band becomes the element's owner, which is how Elements() finds it and how FormSysData
// climbs up to the form.
FormElement::FormElement(FormBand *band, const QString &name, QRectF rect)
    : TComponent(band, name)
    , m_rect(rect)
{
}

// Name, rectangle and enabled state are common to all elements; content() supplies the part that
// depends on the concrete class. The result is a snapshot, so later changes need a new call.
LayoutObject FormElement::toObject() const
{
    return LayoutObject{Name(), m_rect, m_enabled, content()};
}

TextObject FormElement::textContent(const QString &text, bool expressions) const
{
    TextObject result;
    result.text = text;
    result.expressions = expressions;
    result.font.family = m_fontName;
    // Font sizes here are in points, layout heights in 1/96 inch: 9 pt becomes 12 and 12 pt
    // becomes 16.
    result.font.height = m_fontSize * 96.0 / 72.0;
    result.font.bold = m_bold;
    result.font.italic = m_italic;
    result.hAlign = m_alignment;
    result.wordWrap = false;
    // An opaque element gets a white background that covers what lies beneath it; a transparent
    // one keeps the TextObject default.
    if (!m_transparent)
        result.background = Qt::white;
    return result;
}

FormLabel::FormLabel(FormBand *band, const QString &name, QRectF rect, const QString &caption)
    : FormElement(band, name, rect)
    , m_caption(caption)
{
}

LayoutObject::Content FormLabel::content() const
{
    // The caption is not marked as an expression, unlike the field text of FormDBText.
    return textContent(m_caption, false);
}

FormDBText::FormDBText(FormBand *band, const QString &name, QRectF rect)
    : FormElement(band, name, rect)
{
}

LayoutObject::Content FormDBText::content() const
{
    // Without a dataset or field the element yields an empty text that still carries its font and
    // background, instead of a broken expression.
    if (!m_dataSet || m_dataField.isEmpty())
        return textContent(QString(), false);
    return textContent(fieldExpression(m_dataSet.data(), m_dataField), true);
}

FormSysData::FormSysData(FormBand *band, const QString &name, QRectF rect, SysDataKind data)
    : FormElement(band, name, rect)
    , m_data(data)
{
}

LayoutObject::Content FormSysData::content() const
{
    switch (m_data) {
    case SysDataKind::ReportTitle: {
        // The parent is the band and its parent the form. If either step fails, only the text
        // prefix is printed.
        const auto *form = parent() ? qobject_cast<const ReportForm *>(parent()->parent()) : nullptr;
        return textContent(m_text + (form ? form->ReportTitle() : QString()), false);
    }
    // The prefix and placeholder form one expression text: "Page " gives "Page [Page#]". The
    // number is filled in during the run, as it is not known here.
    case SysDataKind::PageNumber: return textContent(m_text + QStringLiteral("[Page#]"), true);
    case SysDataKind::Date: return textContent(m_text + QStringLiteral("[Date]"), true);
    case SysDataKind::Time: return textContent(m_text + QStringLiteral("[Time]"), true);
    case SysDataKind::DetailCount: return textContent(m_text + QStringLiteral("[DetailCount]"), true);
    }
    return textContent(m_text, false);
}

FormDBImage::FormDBImage(FormBand *band, const QString &name, QRectF rect)
    : FormElement(band, name, rect)
{
}

LayoutObject::Content FormDBImage::content() const
{
    PictureObject picture;
    // The picture carries names, not image data, and both are set together or not at all.
    if (m_dataSet && !m_dataField.isEmpty()) {
        picture.dataSet = m_dataSet->Name();
        picture.field = m_dataField;
    }
    picture.mode = m_stretch ? PagePictureMode::Stretch : PagePictureMode::Center;
    return picture;
}

FormShape::FormShape(FormBand *band, const QString &name, QRectF rect, ShapeKind shape)
    : FormElement(band, name, rect)
    , m_shape(shape)
{
}

LayoutObject::Content FormShape::content() const
{
    // Only the kind and pen width come from the element; the other settings keep the ShapeObject
    // defaults.
    ShapeObject shape;
    shape.kind = m_shape;
    shape.penWidth = m_penWidth;
    return shape;
}
