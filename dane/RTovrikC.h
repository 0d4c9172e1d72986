#pragma once

#include "RTovrikComun.h"

#include "framework/UREPORQ2.h"
#include "platform/rtl/DateTime.h"

#include <QChar>

class FormGroup;

// The DANE report by cost centre on the master layout: one line per cost centre with its head
// counts and figures, and the report's totals. The module creates and frees it but never
// prints it.
class TRptTovrikC : public TRptReporteMaestro, public TRptTovrikComun
{
    Q_OBJECT

public:
    explicit TRptTovrikC(QObject *owner = nullptr);

    FormGroup *QRGroup1;
    FormBand *QRBndFooterCcos;

    // The data module's payroll sums, run on its scratch dataset; no form takes part.
    static long double ValorPrototipo(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                                      TDateTime pDtFecFina, int16_t pSmCodProt, QChar pChTipo);
    static long double ValorFacturado(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                                      TDateTime pDtFecFina, int16_t pSmCodProt, QChar pChTipo);

    void FormCreate(TObject *sender) override;
    void QCKReporteBeforePrint(ReportForm *sender, bool &printReport) override;
    void QRGroup1BeforePrint(FormBand *sender, bool &printBand);
    void DetailBand1BeforePrint(FormBand *sender, bool &printBand);
    void QRBndFooterCcosBeforePrint(FormBand *sender, bool &printBand);
    void SmmBndResumenBeforePrint(FormBand *sender, bool &printBand);
};

extern TRptTovrikC *RptTovrikC;
