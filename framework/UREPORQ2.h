#pragma once

#include "platform/vcl/Forms.h"

class CsvExportFilter;
class FormBand;
class FormDBImage;
class FormDBText;
class FormLabel;
class FormShape;
class FormSysData;
class HtmlExportFilter;
class ReportForm;
class SClientDataSet;
class TextExportFilter;

// The master report layout the module's report forms derive from: a Letter page with the
// company header, the column titles with the audit columns, a detail band, the record count in
// the summary and the product label in the page footer. It holds no logic: FormCreate and
// QCKReporteBeforePrint are empty extension points a derived form overrides (calling these
// first). Creating it opens no dataset, contacts no server and shows nothing; its datasets have
// no remote server. Create it (or a derived form) with TForm::Create. A derived layout adds its
// bands to QCKReporte; the engine places bands by their type, not by creation order.
class TRptReporteMaestro : public TForm
{
    Q_OBJECT

public:
    explicit TRptReporteMaestro(QObject *owner = nullptr);
    ~TRptReporteMaestro() override;

    ReportForm *QCKReporte;

    FormBand *PageHeaderBand1;
    FormDBImage *QRDBImgBMP_REPO;
    FormDBText *QRDBTxtNOM_EMPR;
    FormSysData *QRSysDatReportTitle;
    FormLabel *QRLblDescripcion;
    FormLabel *QRLblNIT;
    FormDBText *QRDBTxtNIT_EMPR;
    FormLabel *QRLblPagina;
    FormSysData *QRSysDatPagina;
    FormLabel *QRLblFecha;
    FormSysData *QRSysDatFecha;
    FormLabel *QRLblHora;
    FormSysData *QRSysDatHora;

    FormBand *ColumnHeaderBand1;
    FormShape *QRShpLineaSuperior;
    FormShape *QRShpLineaInferior;
    FormLabel *QRLblACT_USUA;
    FormLabel *QRLblACT_HORA;
    FormLabel *QRLblACT_ESTA;

    FormBand *DetailBand1;
    FormDBText *QRDBTxtACT_USUA;
    FormDBText *QRDBTxtACT_HORA;
    FormDBText *QRDBTxtACT_ESTA;

    FormBand *SmmBndResumen;
    FormLabel *QRLblRegistros;
    FormSysData *QRSysDatRegistros;

    FormBand *PageFooterBand1;
    FormLabel *QRLblZorvaN;
    FormLabel *QRLblNomProg;
    FormLabel *QRLblUsuario;
    FormLabel *QRLblNomUsua;
    FormLabel *QRLblFFecha;
    FormLabel *QRLblForFecha;

    SClientDataSet *QryEmpresa;
    SClientDataSet *QryTemp;
    TextExportFilter *QRTextFilter1;
    HtmlExportFilter *QRHTMLFilter1;
    CsvExportFilter *QRCSVFilter1;

    // Bound to OnCreate; does nothing here.
    virtual void FormCreate(TObject *sender);
    // Bound to the report's BeforePrint; does nothing here and leaves the flag as it is.
    virtual void QCKReporteBeforePrint(ReportForm *sender, bool &printReport);

private:
    void buildLayout();
    void buildReport();
    void buildPageHeader();
    void buildColumnHeader();
    void buildDetail();
    void buildSummary();
    void buildPageFooter();
    void buildDataSets();
    void buildExportFilters();
    void bindEvents();
};
