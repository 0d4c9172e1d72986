#include "RTovrikN.h"

TRptTovrikN *RptTovrikN = nullptr;

TRptTovrikN::TRptTovrikN(QObject *owner)
    : TForm(owner)
{
    setObjectName(QStringLiteral("RptTovrikN"));
}
