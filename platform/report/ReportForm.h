#pragma once

#include "ReportLayout.h"
#include "ReportPages.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Component.h"

#include <QPointer>

#include <functional>

class ReportExporter;
class FormBand;

// The second kind of report form: a report component whose bands and elements are components
// it owns (bands in component order, elements owned by their band), positioned in millimetres
// and with font sizes in points. It prints through the same engine: Prepare turns the components
// into a layout and prepares it.
class ReportForm : public TComponent
{
    Q_OBJECT

public:
    explicit ReportForm(QObject *owner = nullptr, const QString &name = QString());
    ~ReportForm() override;

    // Page size and margins in millimetres; Letter portrait with 10 mm margins by default.
    LayoutPage &Page() { return m_page; }
    const LayoutPage &Page() const { return m_page; }

    // Records the dataset the detail band walks; it is neither opened nor moved here. The form
    // forgets a dataset that is freed.
    void SetDataSet(TDataSet *dataSet);
    TDataSet *DataSet() const { return m_dataSet.data(); }
    QString ReportTitle() const { return m_reportTitle; }
    void SetReportTitle(const QString &title) { m_reportTitle = title; }
    bool PrintIfEmpty() const { return m_printIfEmpty; }
    void SetPrintIfEmpty(bool print) { m_printIfEmpty = print; }

    // Raised before a run; clearing the flag cancels it.
    std::function<void(ReportForm *sender, bool &printReport)> BeforePrint;

    QList<FormBand *> Bands() const;

    // Prepares the pages; false when nothing was prepared (cancelled, or empty without
    // PrintIfEmpty).
    bool Prepare();
    const ReportPages &PreparedPages() const { return m_pages; }
    // Prints the prepared pages on the default printer; false when there are none.
    bool Print();
    bool Export(ReportExporter &exporter);

    // The layout the components stand for (as Prepare uses it).
    ReportLayout toLayout() const;

private:
    LayoutPage m_page;
    QPointer<TDataSet> m_dataSet;
    QString m_reportTitle;
    bool m_printIfEmpty = true;
    ReportPages m_pages;
};

enum class FormBandType { PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class FormElement;

// A band of a report form, spanning the printable width; its elements are the components it owns.
class FormBand : public TComponent
{
    Q_OBJECT

public:
    FormBand(QObject *owner, const QString &name, FormBandType type, double height);

    FormBandType BandType() const { return m_type; }
    double Height() const { return m_height; } // millimetres
    void SetHeight(double height) { m_height = height; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Raised before the band prints; clearing the flag leaves the band out (its space too).
    std::function<void(FormBand *sender, bool &printBand)> BeforePrint;

    QList<FormElement *> Elements() const;

private:
    FormBandType m_type;
    double m_height;
    bool m_enabled = true;
};

// A group header band: a new group starts when the expression's value changes
// ("QryNmContr.COD_CCOS": a field of the form's dataset).
class FormGroup : public FormBand
{
    Q_OBJECT

public:
    FormGroup(QObject *owner, const QString &name, double height);

    QString Expression() const { return m_expression; }
    void SetExpression(const QString &expression) { m_expression = expression; }
    FormBand *FooterBand() const { return m_footer.data(); }
    void SetFooterBand(FormBand *footer) { m_footer = footer; }
    bool ForceNewPage() const { return m_forceNewPage; }
    void SetForceNewPage(bool force) { m_forceNewPage = force; }

private:
    QString m_expression;
    QPointer<FormBand> m_footer;
    bool m_forceNewPage = false;
};

// What every element of a band has: position and size in millimetres from the band's top left
// corner, font (size in points), alignment and background (white and opaque by default).
class FormElement : public TComponent
{
    Q_OBJECT

public:
    FormElement(FormBand *band, const QString &name, QRectF rect);

    QRectF Rect() const { return m_rect; }
    void SetRect(const QRectF &rect) { m_rect = rect; }
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString &name) { m_fontName = name; }
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double points) { m_fontSize = points; }
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    bool Italic() const { return m_italic; }
    void SetItalic(bool italic) { m_italic = italic; }
    PageHAlign Alignment() const { return m_alignment; }
    void SetAlignment(PageHAlign alignment) { m_alignment = alignment; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // The element as a layout object.
    LayoutObject toObject() const;

protected:
    virtual LayoutObject::Content content() const = 0;
    TextObject textContent(const QString &text, bool expressions) const;

private:
    QRectF m_rect;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_bold = false;
    bool m_italic = false;
    PageHAlign m_alignment = PageHAlign::Left;
    bool m_transparent = false;
    bool m_enabled = true;
};

// Fixed text.
class FormLabel : public FormElement
{
    Q_OBJECT

public:
    FormLabel(FormBand *band, const QString &name, QRectF rect, const QString &caption = QString());
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }

protected:
    LayoutObject::Content content() const override;

private:
    QString m_caption;
};

// A field of a dataset; empty when no dataset or field is bound.
class FormDBText : public FormElement
{
    Q_OBJECT

public:
    FormDBText(FormBand *band, const QString &name, QRectF rect);
    TDataSet *DataSet() const { return m_dataSet.data(); }
    void SetDataSet(TDataSet *dataSet) { m_dataSet = dataSet; }
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &field) { m_dataField = field; }

protected:
    LayoutObject::Content content() const override;

private:
    QPointer<TDataSet> m_dataSet;
    QString m_dataField;
};

enum class SysDataKind { ReportTitle, PageNumber, Date, Time, DetailCount };

// A value of the run: the report's title, the page number, the date or time of printing, or
// the number of detail rows printed so far.
class FormSysData : public FormElement
{
    Q_OBJECT

public:
    FormSysData(FormBand *band, const QString &name, QRectF rect, SysDataKind data);
    SysDataKind Data() const { return m_data; }
    // Text shown before the value.
    QString Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }

protected:
    LayoutObject::Content content() const override;

private:
    SysDataKind m_data;
    QString m_text;
};

// A picture from a blob field.
class FormDBImage : public FormElement
{
    Q_OBJECT

public:
    FormDBImage(FormBand *band, const QString &name, QRectF rect);
    TDataSet *DataSet() const { return m_dataSet.data(); }
    void SetDataSet(TDataSet *dataSet) { m_dataSet = dataSet; }
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &field) { m_dataField = field; }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch) { m_stretch = stretch; }

protected:
    LayoutObject::Content content() const override;

private:
    QPointer<TDataSet> m_dataSet;
    QString m_dataField;
    bool m_stretch = false;
};

// A line or outline; the pen width is in 1/96 inch.
class FormShape : public FormElement
{
    Q_OBJECT

public:
    FormShape(FormBand *band, const QString &name, QRectF rect, ShapeKind shape);
    ShapeKind Shape() const { return m_shape; }
    double PenWidth() const { return m_penWidth; }
    void SetPenWidth(double width) { m_penWidth = width; }

protected:
    LayoutObject::Content content() const override;

private:
    ShapeKind m_shape;
    double m_penWidth = 1;
};
