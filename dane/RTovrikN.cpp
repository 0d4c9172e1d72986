/*
 * Builds the DANE report that sums the rows of QryContrNive by COD_NIVE. It follows the pattern of
 * the cost centre form: detail rows are only accumulated, the group footer prints one line and
 * adds it to the totals, and the summary band shows them. It differs in its dataset, in where the
 * billed figure comes from and in how the group's name is found.
 */
#include "RTovrikN.h"

#include "DTovrike.h"

#include "platform/report/ReportForm.h"
#include "suite/mendrel/SClientDataSet.h"

TRptTovrikN *RptTovrikN = nullptr;

// Created after the data module, whose level query the code column reads.
TRptTovrikN::TRptTovrikN(QObject *owner)
    : TRptReporteMaestro(owner)
{
    setObjectName(QStringLiteral("RptTovrikN"));
    QRDBTxtNOM_EMPR->SetRect(QRectF(21.2, 4.0, 107.4, 10.3));
    moveElement(QRLblNIT, 130.2, QRLblNIT->Rect().top());
    moveElement(QRDBTxtNIT_EMPR, 137.8, QRDBTxtNIT_EMPR->Rect().top());
    moveElement(QRSysDatReportTitle, 21.7, 15.9);
    moveElement(QRLblDescripcion, 22.0, 20.4);

    QRGroup1 = new FormGroup(QCKReporte, QStringLiteral("QRGroup1"), 0.5);
    QRGroup1->SetExpression(QStringLiteral("QryContrNive.COD_NIVE"));
    QRBndFooterNive = new FormBand(QCKReporte, QStringLiteral("QRBndFooterNive"), FormBandType::GroupFooter, 4.5);
    QRGroup1->SetFooterBand(QRBndFooterNive);
    SmmBndResumen->SetHeight(12.4);
    moveElement(QRLblRegistros, QRLblRegistros->Rect().left(), 7.7);
    moveElement(QRSysDatRegistros, QRSysDatRegistros->Rect().left(), 7.7);
    // Comes after the footer band is created and before QRDBText1 is bound, as this call creates
    // that element. The code cell ends at 1.1 + 13.8 = 14.9.
    buildColumns(*this, QStringLiteral("Nivel"), Geometry{13.8}, QRBndFooterNive, SmmBndResumen);
    QRDBText1->SetDataSet(DtmTovrike->QryContrNive);
    QRDBText1->SetDataField(QStringLiteral("COD_NIVE"));

    QRGroup1->BeforePrint = [this](FormBand *band, bool &print) { QRGroup1BeforePrint(band, print); };
    DetailBand1->BeforePrint = [this](FormBand *band, bool &print) { DetailBand1BeforePrint(band, print); };
    QRBndFooterNive->BeforePrint = [this](FormBand *band, bool &print) { QRBndFooterNiveBeforePrint(band, print); };
    SmmBndResumen->BeforePrint = [this](FormBand *band, bool &print) { SmmBndResumenBeforePrint(band, print); };
}

void TRptTovrikN::FormCreate(TObject *sender)
{
    TRptReporteMaestro::FormCreate(sender);
    QCKReporte->SetDataSet(DtmTovrike->QryContrNive);
    QCKReporte->SetReportTitle(QStringLiteral("NOMINA - Informe para el DANE"));
    // The level number is read when the form is created, so gSmNumNive must be set by then; 3
    // gives "Por Nivel 3".
    QRLblDescripcion->SetCaption(QStringLiteral("Por Nivel ") + QString::number(DtmTovrike->gSmNumNive));
}

void TRptTovrikN::QCKReporteBeforePrint(ReportForm *sender, bool &printReport)
{
    TRptReporteMaestro::QCKReporteBeforePrint(sender, printReport);
    zeroTotals();
}

void TRptTovrikN::QRGroup1BeforePrint(FormBand *, bool &printBand)
{
    printBand = false;
    zeroGroup();
}

void TRptTovrikN::DetailBand1BeforePrint(FormBand *, bool &printBand)
{
    // True takes the billed figure from ValorPrototipo, like the other four, instead of
    // ValorFacturado.
    countRow(*DtmTovrike->QryContrNive, QStringLiteral("cod_empl"), true);
    printBand = false;
}

void TRptTovrikN::QRBndFooterNiveBeforePrint(FormBand *, bool &)
{
    // The name lookup uses the dataset's current row, while closeGroup uses only the accumulated
    // values, so neither depends on the other's order.
    QRLblnom_ccos->SetCaption(levelNameOfRow(*DtmTovrike->QryContrNive));
    closeGroup();
}

void TRptTovrikN::SmmBndResumenBeforePrint(FormBand *, bool &)
{
    // Relies on the last group's footer having run, since its figures reach the totals only there.
    showTotals();
}
