// The level query builder, the per-contract figures and the level names of the data module.
#include "DTovrike.h"

#include "platform/rtl/Exceptions.h"

// TODO(dane-queries): everything in this file.
QString TDtmTovrike::SentenciaWhere()
{
    throw Exception(QStringLiteral("SentenciaWhere: sin construir"));
}

void TDtmTovrike::GenerarSQL()
{
    throw Exception(QStringLiteral("GenerarSQL: sin construir"));
}

long double TDtmTovrike::ValorFacturado(long double, const QString &, TDateTime, TDateTime, int16_t, QChar)
{
    throw Exception(QStringLiteral("ValorFacturado: sin construir"));
}

long double TDtmTovrike::ValorPrototipo(long double, const QString &, TDateTime, TDateTime, int16_t, QChar)
{
    throw Exception(QStringLiteral("ValorPrototipo: sin construir"));
}

QString TDtmTovrike::NombreNivel(int16_t, int16_t, const QString &, int32_t)
{
    throw Exception(QStringLiteral("NombreNivel: sin construir"));
}

void TDtmTovrike::QryNmContrAfterScroll(TDataSet *)
{
}

void TDtmTovrike::QryContrNiveAfterScroll(TDataSet *)
{
}
