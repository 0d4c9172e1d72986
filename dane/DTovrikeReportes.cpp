// The report runner, the three report layouts and their report variables.
#include "DTovrike.h"

#include "LayoutVrik.h"
#include "UTovrike.h"

#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/xls/XlsExport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// The row handlers add to these five values and do not reset them, so a group that started without
// this call would carry the figures of the group before it. buildReports hands this function to
// each layout's script. gStNomNiv needs no reset because it is assigned, not added to.
void zeroRunningValues()
{
    gExValFact = gExValSueldo = gExCanHoOr = gExCanHoEx = gExCanHoDo = 0;
}

// Turns a missing form into an exception with a message, where a plain dereference of the global
// would be undefined. gStCodUsua and gBoShowBand come through here; the other report variables can
// be read without the form.
TFrmTovrike &parameterForm()
{
    if (!FrmTovrike)
        throw Exception(QStringLiteral("El formulario de parámetros del reporte no existe"));
    return *FrmTovrike;
}

struct ReportVariable
{
    const char16_t *name;
    // Set for a name the cost-centre report must not answer: with levelReport false,
    // answerVariable skips the entry and the value stays as it was.
    bool levelOnly;
    Variant (*value)();
};

// In the order the handlers compare them; each value is read when asked.
const ReportVariable reportVariables[] = {
    {u"gStDateFormat", false, [] { return Variant(FormatSettings::global().shortDateFormat); }},
    {u"gSmCodEmpr", false, [] { return Variant(int32_t(Application().Tag())); }},
    {u"gStCodUsua", false, [] { return Variant(parameterForm().CodiUsua()); }},
    {u"gStNomProg", false, [] { return Variant(u"ROzuzuve"); }},
    {u"gStNomNiv", true, [] { return Variant(gStNomNiv); }},
    {u"gExValFact", false, [] { return Variant(double(gExValFact)); }},
    {u"gExValSueldo", false, [] { return Variant(double(gExValSueldo)); }},
    {u"gExCanHoOr", false, [] { return Variant(double(gExCanHoOr)); }},
    {u"gExCanHoEx", false, [] { return Variant(double(gExCanHoEx)); }},
    {u"gExCanHoDo", false, [] { return Variant(double(gExCanHoDo)); }},
    {u"gStTitulo", false, [] { return Variant(gStTitulo); }},
    // The third output choice, "Excel", lays the report out for a sheet.
    {u"gBoShowBand", false, [] { return Variant(parameterForm().RgpGenerar->ItemIndex() == 2); }},
};

// Exact, case-sensitive names; a name not handled leaves the value as the engine passed it.
void answerVariable(const QString &name, Variant &value, bool levelReport)
{
    for (const ReportVariable &variable : reportVariables) {
        if ((levelReport || !variable.levelOnly) && name == QStringView(variable.name)) {
            value = variable.value();
            return;
        }
    }
}

// Every mode starts from nothing; a run that gives no pages is a failure.
void prepareAfresh(Report &report)
{
    if (!report.PrepareReport(true))
        throw Exception(QStringLiteral("El reporte %1 no se pudo preparar").arg(report.Name()));
}

// The exporter's fileName must be set before the call, since path serves just for the error
// message.
void exportTo(Report &report, ReportExporter &exporter, const QString &path)
{
    prepareAfresh(report);
    if (!report.Export(exporter))
        throw Exception(QStringLiteral("El reporte %1 no se pudo escribir en \"%2\"").arg(report.Name(), path));
}

} // namespace

void TDtmTovrike::buildReports()
{
    struct Layout
    {
        // A reference to the module's own pointer, so the assignment in the loop below fills
        // frxVrikC and its two siblings although the array is const.
        Report *&report;
        const char16_t *name;
        VrikLayout kind;
        SClientDataSet *walked;
        void (TDtmTovrike::*getValue)(const QString &, Variant &);
    };
    // The dataset pointers are copied at this point, so QryNmContr and QryContrNive must exist
    // already.
    const Layout layouts[] = {
        {frxVrikC, u"frxVrikC", VrikLayout::CostCentre, QryNmContr, &TDtmTovrike::frxVrikCGetValue},
        {frxVrikN, u"frxVrikN", VrikLayout::Level, QryContrNive, &TDtmTovrike::frxVrikNGetValue},
        {frxVrikNCiudad, u"frxVrikNCiudad", VrikLayout::LevelCity, QryContrNive, &TDtmTovrike::frxVrikNCiudadGetValue},
    };
    for (const Layout &layout : layouts) {
        layout.report = new Report(this, QString::fromUtf16(layout.name));
        layout.report->layout() = vrikLayout(layout.kind);
        layout.report->setDataSet(QStringLiteral("QryGnEmpre"), QryGnEmpre);
        layout.report->setDataSet(vrikMasterDataSet(layout.kind), layout.walked);
        // The handler is copied out of the local array because the lambda may be called after this
        // method has returned; capturing layout by reference would leave it dangling.
        const auto getValue = layout.getValue;
        bindVrikScript(*layout.report, layout.kind,
                       [this, getValue](const QString &name, Variant &value) { (this->*getValue)(name, value); },
                       zeroRunningValues);
    }

    frxPDFExport1 = std::make_unique<PdfExport>();
    frxPDFExport1->showProgress = true;
    frxPDFExport1->author = QStringLiteral("ZorvaN");
    frxPDFExport1->subject = QStringLiteral("Reporte DANE");
    frxXLSExport = std::make_unique<XlsExport>();
    frxXLSExport->showProgress = true;
}

void TDtmTovrike::GenerarReporte(Report *pFrxRpt, const QString &pStTipGene, const QString &pStRuta)
{
    if (pStTipGene.isEmpty())
        return;
    // One case-sensitive letter decides: "PDF" and "P" both export to PDF, while "pdf" matches no
    // case and does nothing. The empty test above has to come first, because front() needs at
    // least one character.
    switch (pStTipGene.front().unicode()) {
    case u'V':
        prepareAfresh(*pFrxRpt);
        pFrxRpt->ShowPreparedReport();
        break;
    case u'R':
        prepareAfresh(*pFrxRpt);
        if (!pFrxRpt->Print())
            throw Exception(QStringLiteral("El reporte %1 no se pudo imprimir").arg(pFrxRpt->Name()));
        break;
    case u'P':
        // The exporter is shared by the three reports, so its file name is set again before each
        // export.
        frxPDFExport1->fileName = pStRuta;
        exportTo(*pFrxRpt, *frxPDFExport1, pStRuta);
        break;
    case u'E':
        frxXLSExport->fileName = pStRuta;
        exportTo(*pFrxRpt, *frxXLSExport, pStRuta);
        break;
    case u'D':
        // In this mode pStRuta names a layout file to read, not an output, and the report is not
        // prepared.
        pFrxRpt->LoadFromFile(pStRuta, false);
        pFrxRpt->DesignReport();
        break;
    default:
        break;
    }
}

void TDtmTovrike::frxVrikCGetValue(const QString &VarName, Variant &Value)
{
    answerVariable(VarName, Value, false);
}

void TDtmTovrike::frxVrikNGetValue(const QString &VarName, Variant &Value)
{
    answerVariable(VarName, Value, true);
}

void TDtmTovrike::frxVrikNCiudadGetValue(const QString &VarName, Variant &Value)
{
    answerVariable(VarName, Value, true);
}
