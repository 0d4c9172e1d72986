/*
 * Opens a parameterised query from a list of values, and finds the first day of a month.
 * AbrirConsulta keeps an open query whose parameters already hold the given values; otherwise it
 * closes the query, writes the values by each parameter's declared type, checks that the input
 * parameters are filled and opens it again.
 */
#include "UGnLibre.h"

#include "platform/data/ClientDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

bool MismosParametros(const TClientDataSet &query, const VariantList &values)
{
    // An empty list never counts as a match, and neither does a list with a blank value, so in
    // both cases the query is read anew.
    if (values.isEmpty())
        return false;
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].isEmptyOrNull() || values[i] != query.Params()[i].Value())
            return false;
    }
    return true;
}

// Writes by the value's own kind, for parameters whose declared type says nothing usable.
void writeByValueType(TParam &param, const Variant &value)
{
    switch (value.type() & varTypeMask) {
    case varSmallint:
        param.SetAsSmallInt(static_cast<int16_t>(value.toInt()));
        break;
    case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varUInt64:
        param.SetAsInteger(value.toInt());
        break;
    case varSingle: case varDouble: case varCurrency:
        param.SetAsFloat(value.toDouble());
        break;
    case varDate:
        param.SetAsDateTime(value.toDate());
        break;
    case varOleStr: case varStrArg: case varUStrArg: case varString: case varUString:
        param.SetAsString(value.toString());
        break;
    default:
        param.SetValue(value);
        break;
    }
}

void writeParam(TParam &param, const Variant &value)
{
    switch (param.DataType()) {
    case ftString:
        param.SetAsString(value.toString());
        break;
    // For example, 40000 is stored as -25536.
    case ftSmallint:
        // Only the low 16 bits survive, as a signed number.
        param.SetAsSmallInt(static_cast<int16_t>(value.toInt()));
        break;
    case ftInteger: case ftWord: case ftLongWord: case ftShortint: case ftByte:
        param.SetAsInteger(value.toInt());
        break;
    case ftFloat: case ftCurrency: case ftSingle:
        param.SetAsFloat(value.toDouble());
        break;
    case ftDate:
        param.SetAsDate(value.toDate());
        break;
    case ftDateTime:
        param.SetAsDateTime(value.toDate());
        break;
    default:
        writeByValueType(param, value);
        break;
    }
}

void requireInputParams(const TClientDataSet &query)
{
    const TParams &params = query.Params();
    for (int i = 0; i < params.Count(); ++i) {
        if (params[i].ParamType() == ptInput && params[i].IsNull())
            throw Exception(Format(QStringLiteral("No se ha asignado el parámetro %d de la consulta %s"),
                                   {Variant(i + 1), Variant(query.Name())}));
    }
}

} // namespace

void AbrirConsulta(TClientDataSet &query, VariantList values)
{
    if (!(query.Active() && MismosParametros(query, values))) {
        query.Close();
        for (int i = 0; i < values.size(); ++i) {
            // Values go by position, so there may be no more of them than parameters. A blank one
            // is skipped, and its parameter keeps what it held before.
            if (!values[i].isEmptyOrNull())
                writeParam(query.Params()[i], values[i]);
        }
        // Has to run after the writes and before Open; when it throws, the query is already
        // closed.
        requireInputParams(query);
        query.Open();
    }
    // Also rewinds a query that was left open, so the caller starts at the first row either way.
    if (query.Active() && !query.IsEmpty())
        query.First();
}

TDateTime PrimerDiaMes(TDateTime date)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    // The time of day falls away: 17 March 14:30 gives 1 March 0:00.
    return EncodeDate(year, month, 1);
}
