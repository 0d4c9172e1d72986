#include "RTovrikNCiudad.h"

TRptTovrikNCiudad *RptTovrikNCiudad = nullptr;

TRptTovrikNCiudad::TRptTovrikNCiudad(QObject *owner)
    : TForm(owner)
{
    setObjectName(QStringLiteral("RptTovrikNCiudad"));
}
