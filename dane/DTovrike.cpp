#include "DTovrike.h"

#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/xls/XlsExport.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/SDCOMConnection.h"

TDtmTovrike *DtmTovrike = nullptr;

long double gExValFact = 0;
long double gExValSueldo = 0;
long double gExCanHoOr = 0;
long double gExCanHoEx = 0;
long double gExCanHoDo = 0;
QString gStNomNiv;
QString gStTitulo;

TDtmTovrike::TDtmTovrike(QObject *owner)
    : TComponent(owner, QStringLiteral("DtmTovrike"))
{
    buildDataSets();
    buildReports();
    bindEvents();
}

TDtmTovrike::~TDtmTovrike() = default;

void TDtmTovrike::buildDataSets()
{
    QryNmContr = new SClientDataSet(this, QStringLiteral("QryNmContr"));
    QryNmContr->SetProviderName(QStringLiteral("DtsPNmContr"));
    QryNmContr->SQL().Add(QStringLiteral("SELECT A.ACT_USUA, A.ACT_HORA, A.ACT_ESTA, A.COD_EMPR, A.COD_EMPL, B.NOM_EMPL, B.APE_EMPL,"));
    QryNmContr->SQL().Add(QStringLiteral("       A.NRO_CONT, A.TIP_CONT, A.TIP_SALA, A.FEC_CONT, A.FEC_INGR,"));
    QryNmContr->SQL().Add(QStringLiteral("       A.FEC_VENC, A.IND_SIND, A.COD_CARG, A.COD_ESCA,"));
    QryNmContr->SQL().Add(QStringLiteral("       A.COD_CENP, A.COD_CCOS, A.COD_GPRO, A.COD_TNOM,"));
    QryNmContr->SQL().Add(QStringLiteral("       A.COD_AREA, B.COD_INTE, A.FOR_PAGO, B.SEX_EMPL,"));
    QryNmContr->SQL().Add(QStringLiteral("       B.FEC_NACI, A.COD_ARBO, A.RMT_NIVE, A.COD_NIV1, A.COD_NIV2,"));
    QryNmContr->SQL().Add(QStringLiteral("       A.COD_NIV3, A.COD_NIV4, A.COD_NIV5, A.COD_NIV6, A.COD_NIV7,"));
    QryNmContr->SQL().Add(QStringLiteral("       A.IND_ACTI"));
    QryNmContr->SQL().Add(QStringLiteral("FROM NM_CONTR A, BI_EMPLE B"));
    QryNmContr->SQL().Add(QStringLiteral("WHERE A.COD_EMPR = B.COD_EMPR"));
    QryNmContr->SQL().Add(QStringLiteral("  AND A.COD_EMPL = B.COD_EMPL"));
    // TODO(dane-form): the other datasets, persistent fields and providers.
    QryGnCcost = nullptr;
    QryNmTProt = nullptr;
    QryContrNive = nullptr;
    QryNiveles = nullptr;
    QryGnNivel = nullptr;
    CdsTemporal = nullptr;
    QryGnEmpre = nullptr;
}

void TDtmTovrike::bindEvents()
{
    // TODO(dane-form): bind the handlers of the stored layout.
}

void TDtmTovrike::SetRemoteServer(SDCOMConnection *connection)
{
    QryNmContr->SetRemoteServer(connection);
}

void TDtmTovrike::QryNmContrAfterOpen(TDataSet *)
{
}

void TDtmTovrike::QryNmContrCalcFields(TDataSet *)
{
}
