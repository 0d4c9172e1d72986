// The report runner, the three report layouts and their report variables.
#include "DTovrike.h"

#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/xls/XlsExport.h"
#include "platform/rtl/Exceptions.h"

// TODO(dane-reports): everything in this file.
void TDtmTovrike::buildReports()
{
    frxVrikC = new Report(this, QStringLiteral("frxVrikC"));
    frxVrikN = new Report(this, QStringLiteral("frxVrikN"));
    frxVrikNCiudad = new Report(this, QStringLiteral("frxVrikNCiudad"));
    frxPDFExport1 = std::make_unique<PdfExport>();
    frxXLSExport = std::make_unique<XlsExport>();
}

void TDtmTovrike::GenerarReporte(Report *, const QString &, const QString &)
{
    throw Exception(QStringLiteral("GenerarReporte: sin construir"));
}

void TDtmTovrike::frxVrikCGetValue(const QString &, Variant &)
{
}

void TDtmTovrike::frxVrikNGetValue(const QString &, Variant &)
{
}

void TDtmTovrike::frxVrikNCiudadGetValue(const QString &, Variant &)
{
}
