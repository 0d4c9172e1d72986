/*
 * Holds the common part of the DANE report forms: it places the titles and value cells,
 * accumulates the figures and writes them as captions. The figures live in two sets of members,
 * one for the current group and one for the totals. countRow adds only to the group set, and
 * closeGroup is the one step that carries it into the totals, so the order is zeroTotals, then
 * zeroGroup, countRow per row and closeGroup for each group, and showTotals last. buildColumns has
 * to run before closeGroup or showTotals, because it creates the labels they fill.
 */
#include "RTovrikComun.h"

#include "DTovrike.h"
#include "RTovrikC.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "framework/UGnLibre.h"
#include "framework/UREPORQ2.h"
#include "platform/report/ReportForm.h"
#include "platform/rtl/SysUtils.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/Application.h"

#include <cmath>

namespace {

constexpr double columnFontPoints = 8;
constexpr double titleLineWidth = 258.8;
constexpr double beyondTheBands = 275.7;

// One line of Arial 8, as tall as the master's elements of that size.
double lineHeight()
{
    // Converts points to millimetres with 1.2 line spacing and rounds up to a tenth: 8 * 1.2 *
    // 25.4 / 72 is 3.387, which gives 3.4.
    return std::ceil(columnFontPoints * 1.2 * 25.4 / 72.0 * 10.0) / 10.0;
}

// A title label as wide as its text needs.
FormLabel *titleLabel(FormBand *band, const QString &name, double left, double top, const QString &caption)
{
    // Allows 1.7 mm per character, rounded up to a tenth, so the five letters of "Nivel" get 8.5.
    // It is an estimate from the length, not a measure of the font.
    const double width = std::ceil(caption.size() * 1.7 * 10.0) / 10.0;
    auto *label = new FormLabel(band, name, QRectF(left, top, width, lineHeight()), caption);
    label->SetFontSize(columnFontPoints);
    label->SetBold(true);
    return label;
}

FormLabel *valueLabel(FormBand *band, const QString &name, double left, double width, PageHAlign alignment, bool bold)
{
    // Group and total cells share the top of 0.3 within their own bands, so a cell ends at 3.7,
    // which is what the band height has to hold.
    auto *label = new FormLabel(band, name, QRectF(left, 0.3, width, lineHeight()));
    label->SetFontSize(columnFontPoints);
    label->SetAlignment(alignment);
    label->SetBold(bold);
    return label;
}

void widen(FormElement *element, double width)
{
    QRectF rect = element->Rect();
    rect.setWidth(width);
    element->SetRect(rect);
}

QString money(long double value)
{
    // Thousands are grouped and two decimals are kept, also for zero; the sum itself stays in long
    // double and is narrowed only for the text.
    return FormatFloat(QStringLiteral("#,##0.00"), double(value));
}

QString hours(long double value)
{
    // Hours carry no thousands separator, so 1234.5 ends in "1234.50".
    return FormatFloat(QStringLiteral("0.00"), double(value));
}

} // namespace

void moveElement(FormElement *element, double left, double top)
{
    element->SetRect(QRectF(QPointF(left, top), element->Rect().size()));
}

void TRptTovrikComun::buildColumns(TRptReporteMaestro &form, const QString &codeTitle, const Geometry &geometry,
                                   FormBand *groupFooter, FormBand *totalsBand)
{
    // With 10 mm margins the 279.4 mm side leaves 259.4, just enough for the title lines of 258.8.
    form.QCKReporte->Page() = LayoutPage{215.9, 279.4, true, 10, 10, 10, 10};
    form.QRDBTxtNOM_EMPR->SetFontSize(10);
    form.ColumnHeaderBand1->SetHeight(geometry.titleBandHeight);
    widen(form.QRShpLineaSuperior, titleLineWidth);
    widen(form.QRShpLineaInferior, titleLineWidth);
    // The audit columns leave the page and stay unbound.
    double audit = beyondTheBands;
    const QList<FormElement *> auditColumns{form.QRLblACT_USUA, form.QRLblACT_HORA, form.QRLblACT_ESTA,
                                            form.QRDBTxtACT_USUA, form.QRDBTxtACT_HORA, form.QRDBTxtACT_ESTA};
    // Each element goes 20 further right than the one before, from 275.7 to 375.7, keeping its own
    // top.
    for (FormElement *element : auditColumns) {
        moveElement(element, audit, element->Rect().top());
        audit += 20;
    }

    FormBand *titles = form.ColumnHeaderBand1;
    QRLabel1 = titleLabel(titles, QStringLiteral("QRLabel1"), 2.6, 3.2, codeTitle);
    QRLabel2 = titleLabel(titles, QStringLiteral("QRLabel2"), 124.4, 1.6, QStringLiteral("Cantidad Personas"));
    QRLabel3 = titleLabel(titles, QStringLiteral("QRLabel3"), 128.9, 5.3, QStringLiteral("H"));
    QRLabel4 = titleLabel(titles, QStringLiteral("QRLabel4"), 139.4, 5.3, QStringLiteral("M"));
    QRLabel9 = titleLabel(titles, QStringLiteral("QRLabel9"), 150.8, 3.2, QStringLiteral("Valor Facturado"));
    QRLabel10 = titleLabel(titles, QStringLiteral("QRLabel10"), 175.9, 3.2, QStringLiteral("Valor Sueldos"));
    QRLabel11 = titleLabel(titles, QStringLiteral("QRLabel11"), 197.9, 1.6, QStringLiteral("Cantidad Horas"));
    QRLabel14 = titleLabel(titles, QStringLiteral("QRLabel14"), 201.1, 5.3, QStringLiteral("Ordinarias"));
    QRLabel12 = titleLabel(titles, QStringLiteral("QRLabel12"), 218.8, 1.6, QStringLiteral("Cantidad Horas"));
    QRLabel15 = titleLabel(titles, QStringLiteral("QRLabel15"), 224.4, 5.3, QStringLiteral("Extras"));
    QRLabel13 = titleLabel(titles, QStringLiteral("QRLabel13"), 243.7, 1.6, QStringLiteral("Cantidad"));
    QRLabel16 = titleLabel(titles, QStringLiteral("QRLabel16"), 241.6, 5.3, QStringLiteral("Dominicales"));

    QRDBText1 = new FormDBText(groupFooter, QStringLiteral("QRDBText1"), QRectF(1.1, 0.3, geometry.codeWidth, lineHeight()));
    QRDBText1->SetFontSize(columnFontPoints);
    QRLblnom_ccos = valueLabel(groupFooter, QStringLiteral("QRLblnom_ccos"), geometry.nameLeft, geometry.nameWidth,
                               PageHAlign::Left, false);
    // Each entry describes one column once and serves both lines: the member pointers say which
    // label member receives the group cell and which the total cell. Sharing left, width and
    // alignment keeps a total exactly under its column. A new figure needs an entry here, its
    // label and value members, and a line in each of the accumulating and showing steps.
    const struct
    {
        FormLabel *TRptTovrikComun::*group;
        FormLabel *TRptTovrikComun::*total;
        const char *name;
        double left;
        double width;
        PageHAlign alignment;
    } columns[] = {
        {&TRptTovrikComun::QRLblHomb, &TRptTovrikComun::QRLblHombTot, "QRLblHomb", 125.9, 9.3, PageHAlign::Center},
        {&TRptTovrikComun::QRLblMuje, &TRptTovrikComun::QRLblMujeTot, "QRLblMuje", 136.5, 9.3, PageHAlign::Center},
        {&TRptTovrikComun::QRLblValorFact, &TRptTovrikComun::QRLblValorFactTot, "QRLblValorFact", 151.3, 21.2, PageHAlign::Right},
        {&TRptTovrikComun::QRLblValSueldo, &TRptTovrikComun::QRLblValSueldoTot, "QRLblValSueldo", 174.6, 21.2, PageHAlign::Right},
        {&TRptTovrikComun::QRLblCanHoOr, &TRptTovrikComun::QRLblCanHoOrTot, "QRLblCanHoOr", 200.8, 14.0, PageHAlign::Right},
        {&TRptTovrikComun::QRLblCanHoEx, &TRptTovrikComun::QRLblCanHoExTot, "QRLblCanHoEx", 222.0, 14.0, PageHAlign::Right},
        {&TRptTovrikComun::QRLblCanHoDo, &TRptTovrikComun::QRLblCanHoDoTot, "QRLblCanHoDo", 242.4, 14.0, PageHAlign::Right},
    };
    QRLabel5 = valueLabel(totalsBand, QStringLiteral("QRLabel5"), 109.0, 14.0, PageHAlign::Left, true);
    QRLabel5->SetCaption(QStringLiteral("TOTALES:"));
    for (const auto &column : columns) {
        // The total cell takes the same name plus "Tot", for example QRLblHomb and QRLblHombTot.
        const QString name = QString::fromLatin1(column.name);
        this->*column.group = valueLabel(groupFooter, name, column.left, column.width, column.alignment, false);
        this->*column.total = valueLabel(totalsBand, name + QStringLiteral("Tot"), column.left, column.width,
                                         column.alignment, true);
    }
}

void TRptTovrikComun::zeroGroup()
{
    // Must run before a group's first row; otherwise the rows of the previous group, already in
    // the totals, would be counted again by the next closeGroup.
    gInHomb = gInMuje = 0;
    gExValFact = gExValSueldo = gExCanHoOr = gExCanHoEx = gExCanHoDo = 0;
}

void TRptTovrikComun::zeroTotals()
{
    gInHombTot = gInMujeTot = 0;
    gExValFactTot = gExValSueldoTot = gExCanHoOrTot = gExCanHoExTot = gExCanHoDoTot = 0;
}

void TRptTovrikComun::countRow(const TDataSet &data, const QString &employeeField, bool billedFromAccumulation)
{
    // Counts rows, not distinct people: an employee with two contract rows adds two. Any text
    // other than "M", an empty one included, goes to the second counter.
    if (data.FieldByName(QStringLiteral("SEX_EMPL"))->AsString() == QLatin1String("M"))
        ++gInHomb;
    else
        ++gInMuje;
    const long double employee = data.FieldByName(employeeField)->AsFloat();
    const QString contract = data.FieldByName(QStringLiteral("NRO_CONT"))->AsString();
    const TDtmTovrike &module = *DtmTovrike;
    // The period ends on the module's processing date and starts at PrimerDiaMes of that date, the
    // same span for all five figures.
    const TDateTime end = module.gDtFecProc;
    const TDateTime start = PrimerDiaMes(end);
    // Only the billed figure has two sources, chosen by the form; both take the same product code
    // and period. The other four figures come from ValorPrototipo in either case, with u'V' for
    // the figure shown as money and u'C' for those shown as hours.
    gExValFact += billedFromAccumulation
                      ? TRptTovrikC::ValorPrototipo(employee, contract, start, end, module.gSmCodProtFact, u'V')
                      : TRptTovrikC::ValorFacturado(employee, contract, start, end, module.gSmCodProtFact, u'V');
    gExValSueldo += TRptTovrikC::ValorPrototipo(employee, contract, start, end, module.gSmCodProtSuel, u'V');
    gExCanHoOr += TRptTovrikC::ValorPrototipo(employee, contract, start, end, module.gSmCodProtHoOr, u'C');
    gExCanHoEx += TRptTovrikC::ValorPrototipo(employee, contract, start, end, module.gSmCodProtHoEx, u'C');
    gExCanHoDo += TRptTovrikC::ValorPrototipo(employee, contract, start, end, module.gSmCodProtHoDo, u'C');
}

void TRptTovrikComun::closeGroup()
{
    QRLblHomb->SetCaption(QString::number(gInHomb));
    QRLblMuje->SetCaption(QString::number(gInMuje));
    QRLblValorFact->SetCaption(money(gExValFact));
    QRLblValSueldo->SetCaption(money(gExValSueldo));
    QRLblCanHoOr->SetCaption(hours(gExCanHoOr));
    QRLblCanHoEx->SetCaption(hours(gExCanHoEx));
    QRLblCanHoDo->SetCaption(hours(gExCanHoDo));
    // Must happen exactly once per group, as the group values are not cleared here. With groups of
    // 2 men and 1 woman, then 1 man and 0 women, the totals go from 2 and 1 to 3 and 1.
    gInHombTot += gInHomb;
    gInMujeTot += gInMuje;
    gExValFactTot += gExValFact;
    gExValSueldoTot += gExValSueldo;
    gExCanHoOrTot += gExCanHoOr;
    gExCanHoExTot += gExCanHoEx;
    gExCanHoDoTot += gExCanHoDo;
}

void TRptTovrikComun::showTotals()
{
    QRLblHombTot->SetCaption(QString::number(gInHombTot));
    QRLblMujeTot->SetCaption(QString::number(gInMujeTot));
    QRLblValorFactTot->SetCaption(money(gExValFactTot));
    QRLblValSueldoTot->SetCaption(money(gExValSueldoTot));
    QRLblCanHoOrTot->SetCaption(hours(gExCanHoOrTot));
    QRLblCanHoExTot->SetCaption(hours(gExCanHoExTot));
    QRLblCanHoDoTot->SetCaption(hours(gExCanHoDoTot));
}

QString levelNameOfRow(const TDataSet &levels)
{
    // The key is read from the current row of levels, so that row must still belong to the group
    // whose name is wanted.
    TDtmTovrike &module = *DtmTovrike;
    const int32_t company = Application().Tag();
    const int32_t tree = levels.FieldByName(QStringLiteral("cod_arbo"))->AsInteger();
    const QString treeId = levels.FieldByName(QStringLiteral("ide_arbo"))->AsString();
    const int32_t node = levels.FieldByName(QStringLiteral("cod_nive"))->AsInteger();
    SClientDataSet *names = module.QryGnNivel;
    // Level 8 is looked up in its own query, which takes no level number; the other levels share
    // QryGnNivel and pass gSmNumNive as a parameter.
    if (module.gSmNumNive == 8) {
        names = module.QryNiveles;
        AbrirConsulta(*names, {Variant(company), Variant(tree), Variant(treeId), Variant(node)});
    } else {
        // The query may still be open from the previous group; it is closed first so that Open
        // runs it again with the new parameters.
        names->Close();
        // These parameters are 16 bits wide, so company, tree and node have to stay within 32767
        // on this path.
        names->ParamByName(QStringLiteral("codempr")).SetAsSmallInt(int16_t(company));
        names->ParamByName(QStringLiteral("codarbo")).SetAsSmallInt(int16_t(tree));
        names->ParamByName(QStringLiteral("idearbo")).SetAsString(treeId);
        names->ParamByName(QStringLiteral("numnive")).SetAsSmallInt(module.gSmNumNive);
        names->ParamByName(QStringLiteral("codnive")).SetAsSmallInt(int16_t(node));
        names->Open();
    }
    // Both queries end here: no match gives an empty name, and the field is not read from an empty
    // result.
    return names->IsEmpty() ? QString() : names->FieldByName(QStringLiteral("nom_nive"))->AsString();
}
