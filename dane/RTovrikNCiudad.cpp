/*
 * Builds the level report grouped by city, client and level, and fills its lines through the
 * bands' print events. The constructor lays out the groups and binds the handlers; FormCreate then
 * attaches the data module's level query. As the report walks the rows, the detail band only
 * counts them, the level footer prints the line of the finished level and the client footer prints
 * the client's totals. The client and level headers zero the counters before their rows arrive.
 * The page header reads the parameter form's controls directly, so that form has to exist while
 * the report prints.
 */
#include "RTovrikNCiudad.h"

#include "DTovrike.h"
#include "UTovrike.h"

#include "platform/data/Field.h"
#include "platform/report/ReportForm.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

TRptTovrikNCiudad *RptTovrikNCiudad = nullptr;

namespace {

// The city or client part of the title line, by the option chosen on the parameter form.
QString titlePart(const TRadioButton &none, const TRadioButton &fixed, const TEdit &text, const TRadioButton &level,
                  const TRadioGroup &levels, const QString &nodeField, const QString &prefix)
{
    if (none.Checked())
        return QString();
    if (fixed.Checked())
        return prefix + text.Text();
    // With none of the three options checked the part is empty, the same result as the option that
    // leaves it out.
    if (!level.Checked())
        return QString();
    // The node is taken from the row the level query stands on at this moment, so the name can
    // differ from page to page.
    const TDataSet &row = *DtmTovrike->QryContrNive;
    // Item indexes count from 0 and levels from 1, so the third item, index 2, asks for level 3.
    return prefix + DtmTovrike->NombreNivel(int16_t(levels.ItemIndex() + 1),
                                            int16_t(row.FieldByName(QStringLiteral("cod_arbo"))->AsInteger()),
                                            row.FieldByName(QStringLiteral("ide_arbo"))->AsString(),
                                            row.FieldByName(nodeField)->AsInteger());
}

} // namespace

// Created after the data module, whose level query the code column reads.
TRptTovrikNCiudad::TRptTovrikNCiudad(QObject *owner)
    : TRptReporteMaestro(owner)
{
    setObjectName(QStringLiteral("RptTovrikNCiudad"));
    QRDBTxtNOM_EMPR->SetRect(QRectF(21.2, 1.9, 116.9, 10.8));
    moveElement(QRLblNIT, 139.7, QRLblNIT->Rect().top());
    moveElement(QRDBTxtNIT_EMPR, 147.4, QRDBTxtNIT_EMPR->Rect().top());
    moveElement(QRSysDatReportTitle, 21.2, 11.9);
    moveElement(QRLblDescripcion, 22.0, 16.4);
    QRLblTitulo = new FormLabel(PageHeaderBand1, QStringLiteral("QRLblTitulo"), QRectF(22.0, 20.1, 230.0, 4.3));

    QRGroup1 = new FormGroup(QCKReporte, QStringLiteral("QRGroup1"), 0.8);
    // The group expressions are plain text that the compiler can't check: a field renamed in the
    // query has to be renamed here too.
    QRGroup1->SetExpression(QStringLiteral("QryContrNive.COD_CIUD"));
    QRGroup2 = new FormGroup(QCKReporte, QStringLiteral("QRGroup2"), 0.8);
    QRGroup2->SetExpression(QStringLiteral("QryContrNive.COD_CLIE"));
    QRGroup2->SetForceNewPage(true);
    QRGroup3 = new FormGroup(QCKReporte, QStringLiteral("QRGroup3"), 0.8);
    QRGroup3->SetExpression(QStringLiteral("QryContrNive.COD_NIVE"));
    QRBndFooterNive = new FormBand(QCKReporte, QStringLiteral("QRBndFooterNive"), FormBandType::GroupFooter, 4.5);
    QRGroup3->SetFooterBand(QRBndFooterNive);
    QRBndFooter = new FormBand(QCKReporte, QStringLiteral("QRBndFooter"), FormBandType::GroupFooter, 10.6);
    QRGroup2->SetFooterBand(QRBndFooter);
    SmmBndResumen->SetHeight(12.4);
    moveElement(QRLblRegistros, QRLblRegistros->Rect().left(), 7.7);
    moveElement(QRSysDatRegistros, QRSysDatRegistros->Rect().left(), 7.7);
    buildColumns(*this, QStringLiteral("Nivel"), Geometry{13.8, 16.4, 106.1, 20.6}, QRBndFooterNive, QRBndFooter);
    QRDBText1->SetDataSet(DtmTovrike->QryContrNive);
    QRDBText1->SetDataField(QStringLiteral("COD_NIVE"));

    // Each lambda captures this, so the bands may only print while this object is alive.
    PageHeaderBand1->BeforePrint = [this](FormBand *band, bool &print) { PageHeaderBand1BeforePrint(band, print); };
    QRGroup2->BeforePrint = [this](FormBand *band, bool &print) { QRGroup2BeforePrint(band, print); };
    QRGroup3->BeforePrint = [this](FormBand *band, bool &print) { QRGroup3BeforePrint(band, print); };
    DetailBand1->BeforePrint = [this](FormBand *band, bool &print) { DetailBand1BeforePrint(band, print); };
    QRBndFooterNive->BeforePrint = [this](FormBand *band, bool &print) { QRBndFooterNiveBeforePrint(band, print); };
    QRBndFooter->BeforePrint = [this](FormBand *band, bool &print) { QRBndFooterBeforePrint(band, print); };
}

void TRptTovrikNCiudad::FormCreate(TObject *sender)
{
    TRptReporteMaestro::FormCreate(sender);
    QCKReporte->SetDataSet(DtmTovrike->QryContrNive);
    QCKReporte->SetReportTitle(QStringLiteral("NOMINA - Informe para el DANE"));
    // The level number is read once, here, so it must be set before the form is created; with 3
    // the caption is "Por Nivel 3".
    QRLblDescripcion->SetCaption(QStringLiteral("Por Nivel ") + QString::number(DtmTovrike->gSmNumNive));
}

void TRptTovrikNCiudad::PageHeaderBand1BeforePrint(FormBand *, bool &)
{
    const TFrmTovrike &form = *FrmTovrike;
    const QString city = titlePart(*form.RBNoCiudad, *form.RBFijoCiudad, *form.EdtCiudad, *form.RBNivelCiudad,
                                   *form.RGCiudad, QStringLiteral("COD_CIUD"), QStringLiteral("Ciudad: "));
    const QString client = titlePart(*form.RBNoCliente, *form.RBFijoCliente, *form.EdtCliente, *form.RBNivelCliente,
                                     *form.RGCliente, QStringLiteral("COD_CLIE"), QStringLiteral("Cliente: "));
    // The gap of six spaces stays even when one or both parts are empty.
    QRLblTitulo->SetCaption(city + QStringLiteral("      ") + client);
}

void TRptTovrikNCiudad::QRGroup2BeforePrint(FormBand *, bool &)
{
    zeroTotals();
}

void TRptTovrikNCiudad::QRGroup3BeforePrint(FormBand *, bool &printBand)
{
    // The level header exists only to reset the group's counters and takes no room on the page.
    printBand = false;
    zeroGroup();
}

void TRptTovrikNCiudad::DetailBand1BeforePrint(FormBand *, bool &printBand)
{
    // Counting happens before the band is suppressed; the row reaches the report only through the
    // sums of its level's footer.
    countRow(*DtmTovrike->QryContrNive, QStringLiteral("cod_empl"), true);
    printBand = false;
}

void TRptTovrikNCiudad::QRBndFooterNiveBeforePrint(FormBand *, bool &)
{
    // The caption is set while the band is still about to print, so it appears on this level's
    // line and not on the next.
    QRLblnom_ccos->SetCaption(levelNameOfRow(*DtmTovrike->QryContrNive));
    closeGroup();
}

void TRptTovrikNCiudad::QRBndFooterBeforePrint(FormBand *, bool &)
{
    showTotals();
}
