#pragma once

#include "RTovrikComun.h"

#include "framework/UREPORQ2.h"

class FormGroup;

// The DANE report by level within client within city on the master layout: one line per level
// node, the client's totals after its last level, each client on a new page, and the city and
// client named in the page header. The module creates and frees it but never prints it.
class TRptTovrikNCiudad : public TRptReporteMaestro, public TRptTovrikComun
{
    Q_OBJECT

public:
    explicit TRptTovrikNCiudad(QObject *owner = nullptr);

    FormLabel *QRLblTitulo;
    FormGroup *QRGroup1; // city
    FormGroup *QRGroup2; // client
    FormGroup *QRGroup3; // level
    FormBand *QRBndFooterNive;
    FormBand *QRBndFooter;

    void FormCreate(TObject *sender) override;
    void PageHeaderBand1BeforePrint(FormBand *sender, bool &printBand);
    void QRGroup2BeforePrint(FormBand *sender, bool &printBand);
    void QRGroup3BeforePrint(FormBand *sender, bool &printBand);
    void DetailBand1BeforePrint(FormBand *sender, bool &printBand);
    void QRBndFooterNiveBeforePrint(FormBand *sender, bool &printBand);
    void QRBndFooterBeforePrint(FormBand *sender, bool &printBand);
};

extern TRptTovrikNCiudad *RptTovrikNCiudad;
