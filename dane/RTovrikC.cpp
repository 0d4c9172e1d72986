/*
 * Builds the DANE report that sums the rows of QryNmContr by COD_CCOS. The constructor lays out
 * the bands and ties their BeforePrint events to the handlers below. A run clears the totals
 * first; then each group clears its own values, adds up its rows without printing them, and ends
 * in a footer line that also feeds the totals of the summary band. The working values and these
 * steps are inherited from TRptTovrikComun, while the sums come from the data module.
 */
#include "RTovrikC.h"

#include "DTovrike.h"

#include "platform/data/Field.h"
#include "framework/UGnLibre.h"
#include "platform/report/ReportForm.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/Application.h"

// Null until assigned from outside, as the constructor does not set it; countRow works without it
// because it calls the two sums as static methods.
TRptTovrikC *RptTovrikC = nullptr;

// Created after the data module, whose contracts query the code column reads.
TRptTovrikC::TRptTovrikC(QObject *owner)
    : TRptReporteMaestro(owner)
{
    setObjectName(QStringLiteral("RptTovrikC"));
    QRDBTxtNOM_EMPR->SetRect(QRectF(21.2, 4.0, 100.3, 9.8));
    moveElement(QRLblNIT, 130.2, QRLblNIT->Rect().top());
    moveElement(QRDBTxtNIT_EMPR, 137.8, QRDBTxtNIT_EMPR->Rect().top());
    moveElement(QRSysDatReportTitle, 21.2, 15.3);
    moveElement(QRLblDescripcion, 22.0, 19.8);

    QRGroup1 = new FormGroup(QCKReporte, QStringLiteral("QRGroup1"), 5.0);
    QRGroup1->SetExpression(QStringLiteral("QryNmContr.COD_CCOS"));
    QRBndFooterCcos = new FormBand(QCKReporte, QStringLiteral("QRBndFooterCcos"), FormBandType::GroupFooter, 4.8);
    QRGroup1->SetFooterBand(QRBndFooterCcos);
    SmmBndResumen->SetHeight(12.4);
    moveElement(QRLblRegistros, 181.5, 7.7);
    moveElement(QRSysDatRegistros, 233.9, 7.7);
    // The footer band must exist by now, since the group line's cells are created in it. Only
    // codeWidth is given and the rest of Geometry keeps its defaults: the code cell ends at 1.1 +
    // 15.3 = 16.4, left of the name at 19.1.
    buildColumns(*this, QStringLiteral("Centro de Costos"), Geometry{15.3}, QRBndFooterCcos, SmmBndResumen);
    QRDBText1->SetDataSet(DtmTovrike->QryNmContr);
    QRDBText1->SetDataField(QStringLiteral("COD_CCOS"));

    QRGroup1->BeforePrint = [this](FormBand *band, bool &print) { QRGroup1BeforePrint(band, print); };
    DetailBand1->BeforePrint = [this](FormBand *band, bool &print) { DetailBand1BeforePrint(band, print); };
    QRBndFooterCcos->BeforePrint = [this](FormBand *band, bool &print) { QRBndFooterCcosBeforePrint(band, print); };
    SmmBndResumen->BeforePrint = [this](FormBand *band, bool &print) { SmmBndResumenBeforePrint(band, print); };
}

long double TRptTovrikC::ValorPrototipo(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                                        TDateTime pDtFecFina, int16_t pSmCodProt, QChar pChTipo)
{
    return DtmTovrike->ValorPrototipo(pExCodEmpl, pStNroCont, pDtFecInic, pDtFecFina, pSmCodProt, pChTipo);
}

long double TRptTovrikC::ValorFacturado(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                                        TDateTime pDtFecFina, int16_t pSmCodProt, QChar pChTipo)
{
    return DtmTovrike->ValorFacturado(pExCodEmpl, pStNroCont, pDtFecInic, pDtFecFina, pSmCodProt, pChTipo);
}

void TRptTovrikC::FormCreate(TObject *sender)
{
    // The base runs first, so that the dataset and captions set below are the ones that stand.
    TRptReporteMaestro::FormCreate(sender);
    QCKReporte->SetDataSet(DtmTovrike->QryNmContr);
    QCKReporte->SetReportTitle(QStringLiteral("NOMINA - Informe para el DANE"));
    QRLblDescripcion->SetCaption(QStringLiteral("Por Centro de Costos"));
}

void TRptTovrikC::QCKReporteBeforePrint(ReportForm *sender, bool &printReport)
{
    TRptReporteMaestro::QCKReporteBeforePrint(sender, printReport);
    // Without this a second run of the same form would add to the totals of the first.
    zeroTotals();
}

void TRptTovrikC::QRGroup1BeforePrint(FormBand *, bool &printBand)
{
    printBand = false;
    zeroGroup();
}

void TRptTovrikC::DetailBand1BeforePrint(FormBand *, bool &printBand)
{
    // False takes the billed figure from ValorFacturado; the row is added here although its band
    // is then suppressed.
    countRow(*DtmTovrike->QryNmContr, QStringLiteral("COD_EMPL"), false);
    printBand = false;
}

void TRptTovrikC::QRBndFooterCcosBeforePrint(FormBand *, bool &)
{
    SClientDataSet &names = *DtmTovrike->QryGnCcost;
    AbrirConsulta(names, {Variant(int32_t(Application().Tag())),
                          Variant(DtmTovrike->QryNmContr->FieldByName(QStringLiteral("COD_CCOS"))->AsInteger())});
    // A code without a match gets a blank name; otherwise the label would keep the previous
    // group's.
    QRLblnom_ccos->SetCaption(names.IsEmpty() ? QString() : names.FieldByName(QStringLiteral("nom_ccos"))->AsString());
    closeGroup();
}

void TRptTovrikC::SmmBndResumenBeforePrint(FormBand *, bool &)
{
    showTotals();
}
