#pragma once

#include "RTovrikComun.h"

#include "framework/UREPORQ2.h"

class FormGroup;

// The DANE report by level on the master layout: one line per level node with its head counts
// and figures, and the report's totals. The module creates and frees it but never prints it.
class TRptTovrikN : public TRptReporteMaestro, public TRptTovrikComun
{
    Q_OBJECT

public:
    explicit TRptTovrikN(QObject *owner = nullptr);

    FormGroup *QRGroup1;
    FormBand *QRBndFooterNive;

    void FormCreate(TObject *sender) override;
    void QCKReporteBeforePrint(ReportForm *sender, bool &printReport) override;
    void QRGroup1BeforePrint(FormBand *sender, bool &printBand);
    void DetailBand1BeforePrint(FormBand *sender, bool &printBand);
    void QRBndFooterNiveBeforePrint(FormBand *sender, bool &printBand);
    void SmmBndResumenBeforePrint(FormBand *sender, bool &printBand);
};

extern TRptTovrikN *RptTovrikN;
