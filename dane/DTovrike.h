#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>

class PdfExport;
class Report;
class SClientDataSet;
class SDCOMConnection;
class TClientDataSet;
class TDataSet;
class TField;
class XlsExport;

// The DANE report's data module: every dataset of the report, the report parameters as the
// parameter form validated them, the level query builder, the per-contract figures, the three
// report layouts with their exports, and the report runner. Creating it opens no dataset and
// runs no handler; its datasets reach the server through the parameter form's connection,
// which the form assigns when it is created (SetRemoteServer).
class TDtmTovrike : public TComponent
{
    Q_OBJECT

public:
    explicit TDtmTovrike(QObject *owner = nullptr);
    ~TDtmTovrike() override;

    // Report parameters, written by each request's validation.
    int16_t gSmCodProtFact = 0;
    int16_t gSmCodProtSuel = 0;
    int16_t gSmCodProtHoOr = 0;
    int16_t gSmCodProtHoEx = 0;
    int16_t gSmCodProtHoDo = 0;
    TDateTime gDtFecProc = 0;
    TDateTime gDtFecInic = 0;
    TDateTime gDtFecFina = 0;
    int16_t gSmNumNive = 0; // 1 to 7, or 8 for the RMT tree
    QString gStTabla;       // "nm_preno" or "nm_acumu"

    // Datasets, in the order of the stored layout.
    SClientDataSet *QryNmContr;
    SClientDataSet *QryGnCcost;
    SClientDataSet *QryNmTProt;
    SClientDataSet *QryContrNive;
    SClientDataSet *QryNiveles;
    SClientDataSet *QryGnNivel;
    TClientDataSet *CdsTemporal;
    SClientDataSet *QryGnEmpre;

    // The three reports and their exports.
    Report *frxVrikC;
    Report *frxVrikN;
    Report *frxVrikNCiudad;
    std::unique_ptr<PdfExport> frxPDFExport1;
    std::unique_ptr<XlsExport> frxXLSExport;

    // Assigns the connection every dataset of the module runs through.
    void SetRemoteServer(SDCOMConnection *connection);

    // Level query builder.
    QString SentenciaWhere();
    void GenerarSQL();

    // Report runner: the first letter of pStTipGene picks the mode (V, R, P, E, D).
    void GenerarReporte(Report *pFrxRpt, const QString &pStTipGene, const QString &pStRuta);

    // Per-contract figures: the sum of the prototype over the period, 0 when there is none.
    long double ValorFacturado(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                               TDateTime pDtFecFina, int16_t pSmCodProt, QChar pChTipo);
    long double ValorPrototipo(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                               TDateTime pDtFecFina, int16_t pSmCodProt, QChar pChTipo);

    // The name of a node of a level 1 to 7; empty above the report's level.
    QString NombreNivel(int16_t pSmNumNive, int16_t pSmCodArbo, const QString &pStIdeArbo, int32_t pInCodNive);

    // Handlers bound by the stored layout.
    void QryNmContrAfterOpen(TDataSet *dataSet);
    void QryNmContrCalcFields(TDataSet *dataSet);
    void QryNmContrAfterScroll(TDataSet *dataSet);
    void QryContrNiveAfterScroll(TDataSet *dataSet);
    void frxVrikCGetValue(const QString &VarName, Variant &Value);
    void frxVrikNGetValue(const QString &VarName, Variant &Value);
    void frxVrikNCiudadGetValue(const QString &VarName, Variant &Value);

private:
    void buildDataSets();
    void buildReports();
    void bindEvents();
};

extern TDtmTovrike *DtmTovrike;

// Running values of the current group: raised by the row handlers, zeroed when a report run and
// each of its inner groups start, read by the report variables of the same names.
extern long double gExValFact;
extern long double gExValSueldo;
extern long double gExCanHoOr;
extern long double gExCanHoEx;
extern long double gExCanHoDo;
// Name of the level of the level query's current row.
extern QString gStNomNiv;
// Title line of the report being run.
extern QString gStTitulo;
