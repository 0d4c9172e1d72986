#pragma once

#include <QStringList>

// The contracts query as the DANE data module stores it.
inline const QStringList contractsLines = {
    "SELECT A.ACT_USUA, A.ACT_HORA, A.ACT_ESTA, A.COD_EMPR, A.COD_EMPL, B.NOM_EMPL, B.APE_EMPL,",
    "       A.NRO_CONT, A.TIP_CONT, A.TIP_SALA, A.FEC_CONT, A.FEC_INGR,",
    "       A.FEC_VENC, A.IND_SIND, A.COD_CARG, A.COD_ESCA,",
    "       A.COD_CENP, A.COD_CCOS, A.COD_GPRO, A.COD_TNOM,",
    "       A.COD_AREA, B.COD_INTE, A.FOR_PAGO, B.SEX_EMPL,",
    "       B.FEC_NACI, A.COD_ARBO, A.RMT_NIVE, A.COD_NIV1, A.COD_NIV2,",
    "       A.COD_NIV3, A.COD_NIV4, A.COD_NIV5, A.COD_NIV6, A.COD_NIV7,",
    "       A.IND_ACTI",
    "FROM NM_CONTR A, BI_EMPLE B",
    "WHERE A.COD_EMPR = B.COD_EMPR",
    "  AND A.COD_EMPL = B.COD_EMPL",
};
