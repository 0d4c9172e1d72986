/*
 * Picks the engine's client for a session's SQL and holds what both engines share: parameter
 * values in bind order and the messages for refused, stopped or ended work.
 */
#include "ClientSql.h"

#include "PostgresClientSql.h"
#include "SqlValues.h"
#include "SqliteClientSql.h"
#include "platform/rtl/Exceptions.h"

std::unique_ptr<ClientSql> ClientSql::open(const DatabaseLocation &location, const ClientSqlLimits &limits)
{
    if (location.engine == Engine::PostgreSQL)
        return std::make_unique<PostgresClientSql>(location, limits);
    return std::make_unique<SqliteClientSql>(location, limits);
}

// A repeated marker repeats its value where the bind order does: 0, 1, 0 gives three values from
// two parameters.
QVariantList boundValues(const ClientStatement &statement, const TParams &params)
{
    QVariantList values;
    values.reserve(statement.bindOrder.size());
    for (int index : statement.bindOrder) {
        const QString &name = statement.parameterNames[index];
        const TParam *param = params.FindParam(name);
        if (!param)
            throw EDatabaseError(QStringLiteral("Falta el valor del parámetro %1").arg(name));
        values << toSqlValue(param->Value(), param->DataType(), name);
    }
    return values;
}

void ReplyBudget::refuse(qint64 limit)
{
    // Divided as a double so that fractions show: 268435456 bytes read as 256 and 1572864 as 1.5.
    throw EDatabaseError(QStringLiteral("La respuesta supera el límite de %1 MB del servidor de aplicaciones")
                             .arg(double(limit) / (1 << 20)));
}

QString statementTimeoutMessage(int timeoutMs)
{
    // Dividing by 1000.0 keeps fractions: 1500 ms is reported as 1.5 s.
    return QStringLiteral("La consulta superó el tiempo límite de %1 s del servidor y se canceló").arg(timeoutMs / 1000.0);
}

QString clientGoneMessage()
{
    return QStringLiteral("La consulta se canceló porque el cliente cerró la conexión");
}

QString connectionLostMessage(const QString &reason)
{
    return QStringLiteral("Se perdió la conexión con la base de datos (%1); la próxima consulta la abrirá de nuevo")
        .arg(reason.isEmpty() ? QStringLiteral("sin mensaje del servidor") : reason);
}

QString sessionEndedMessage(SessionStanding standing, const QString &userCode)
{
    // Standings other than Blocked share the second message, so callers pass only those of an
    // ended session.
    if (standing == SessionStanding::Blocked)
        return QStringLiteral("El usuario %1 está bloqueado").arg(userCode);
    return QStringLiteral("La sesión del usuario %1 ya no es válida").arg(userCode);
}
