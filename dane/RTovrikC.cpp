#include "RTovrikC.h"

TRptTovrikC *RptTovrikC = nullptr;

TRptTovrikC::TRptTovrikC(QObject *owner)
    : TForm(owner)
{
    setObjectName(QStringLiteral("RptTovrikC"));
}
