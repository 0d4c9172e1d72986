/*
 * Prepares the PostgreSQL role under which client SQL logs in. It creates the role if needed,
 * takes rights away from PUBLIC, grants back reading with a row policy per suite table, and adds a
 * view of the connection's own session. The last step asks the server which of the withdrawn
 * rights the role still has, and raises if there are any. The suite's and the server's tables must
 * exist beforehand, because the policies and the view refer to them.
 */
#include "ClientReaderRole.h"

#include "Schema.h"
#include "SqlConnection.h"
#include "platform/rtl/Exceptions.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// Functions every role may call by default that write (large objects, sequences, index
// summaries), hold locks past the statement, change session settings, run SQL given as text,
// or signal other backends.
const char *const revokedFunctions[] = {
    "lo_close", "lo_creat", "lo_create", "lo_export", "lo_from_bytea", "lo_get", "lo_import", "lo_lseek",
    "lo_lseek64", "lo_open", "lo_put", "lo_tell", "lo_tell64", "lo_truncate", "lo_truncate64", "lo_unlink",
    "loread", "lowrite", "nextval", "setval", "brin_summarize_new_values", "brin_summarize_range",
    "brin_desummarize_range", "gin_clean_pending_list", "pg_advisory_lock", "pg_advisory_lock_shared",
    "pg_advisory_unlock", "pg_advisory_unlock_all", "pg_advisory_unlock_shared", "pg_advisory_xact_lock",
    "pg_advisory_xact_lock_shared", "pg_try_advisory_lock", "pg_try_advisory_lock_shared",
    "pg_try_advisory_xact_lock", "pg_try_advisory_xact_lock_shared", "pg_notify", "set_config",
    "pg_cancel_backend", "pg_terminate_backend", "pg_logical_emit_message", "query_to_xml", "query_to_xmlschema",
    "query_to_xml_and_xmlschema", "cursor_to_xml", "cursor_to_xmlschema", "ts_stat", "ts_rewrite",
};

// Identifiers cannot be bound as parameters, so they are quoted into the statement text. An inner
// quote is doubled: a"b becomes "a""b". The copy is needed because replace() edits in place.
QString quotedIdentifier(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The same doubling for text values: O'Neil becomes 'O''Neil'.
QString quotedLiteral(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The list for an IN (...), such as 'lo_close','lo_creat'. revokeFromEveryone and checkRevoked
// share it, so a name added to the array is both revoked and verified.
QString revokedNames()
{
    QStringList names;
    for (const char *name : revokedFunctions)
        names << quotedLiteral(QString::fromLatin1(name));
    return names.join(u',');
}

// Roles belong to the whole PostgreSQL cluster, not to one database, so the role may be there
// already; it then keeps its password and attributes.
void createRole(SqlConnection &connection, const QString &name)
{
    // The catalogue holds the bare name, so this look-up binds it unquoted; the statements below
    // need the quoted form.
    QSqlQuery &existing = connection.run(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {name});
    const bool exists = existing.next();
    existing.finish();
    const QString role = quotedIdentifier(name);
    if (!exists) {
        const QString password = DatabaseLocation::clientReaderPassword();
        // NOINHERIT keeps the role from automatically using the rights of roles it is a member of.
        // An empty password leaves the PASSWORD clause out.
        connection.execute(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT%2")
                               .arg(role, password.isEmpty() ? QString() : QStringLiteral(" PASSWORD ") + quotedLiteral(password)));
    }
    // Settings saved on the role earlier never reach its connections.
    connection.execute(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(role));
}

// A right held through PUBLIC cannot be revoked from one role alone, so it is taken from PUBLIC
// and granted by name to the user running the set-up.
void revokeFromEveryone(SqlConnection &connection, const QString &database)
{
    const QString owner = QStringLiteral("CURRENT_USER");
    connection.execute(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(database));
    connection.execute(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(database, owner));
    connection.execute(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    // regprocedure prints the name with its argument types, such as nextval(regclass), so each
    // overload gets its own REVOKE. A listed name that this server does not have simply returns no
    // row.
    QSqlQuery &functions = connection.run(QStringLiteral(
        "SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE n.nspname = 'pg_catalog' AND p.proname IN (%1)").arg(revokedNames()));
    // Gathered first, so the query is finished before the statements below use the same
    // connection.
    QStringList signatures;
    while (functions.next())
        signatures << functions.value(0).toString();
    functions.finish();
    for (const QString &function : signatures) {
        // PostgreSQL can answer a REVOKE it may not carry out with a mere warning, so success here
        // proves nothing; checkRevoked finds what remained.
        connection.execute(QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC").arg(function));
        connection.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(function, owner));
    }
}

// Each suite table shows the reader the rows of the companies its connection names.
void grantRows(SqlConnection &connection, const QString &role)
{
    // Turns a setting such as '1,5' into the array {1,5}. A setting that is missing gives NULL and
    // an empty one an empty array, and neither matches a row. The cast stands outside the SELECT
    // so that ANY takes an array instead of a subquery's rows. Names carry pg_catalog so that the
    // search path cannot redirect them.
    const QString companies = QStringLiteral(
        "(SELECT pg_catalog.string_to_array(pg_catalog.current_setting('%1', true), ','))::pg_catalog.int4[]")
                                  .arg(QLatin1String(companiesSetting));
    for (const TableSpec &table : Schema::tables()) {
        // The server's own tables get no grant at all; the reader reaches them through
        // createOwnSessionView.
        if (Schema::isServerTable(table.name))
            continue;
        connection.execute(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(table.name, role));
        // With row security on, a role that no policy covers sees no rows, while the table's owner
        // is still exempt. Each table that gets here needs a COD_EMPR column, or CREATE POLICY
        // fails.
        connection.execute(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table.name));
        connection.execute(QStringLiteral("CREATE POLICY empresas_de_la_sesion ON %1 FOR SELECT TO %2 "
                                          "USING (COD_EMPR = ANY (%3))")
                               .arg(table.name, role, companies));
    }
}

// The one thing the reader may see of the server's tables: whether its own session, which its
// connection names, still stands (no row once the token is gone) and whether its user is blocked.
void createOwnSessionView(SqlConnection &connection, const QString &role)
{
    // A view reads its tables with its owner's rights, so the role needs no grant on srv_session
    // or srv_user. security_barrier keeps conditions in the reader's query from being evaluated on
    // rows the WHERE has not yet let through.
    connection.execute(QStringLiteral(
        "CREATE VIEW public.%1 WITH (security_barrier) AS SELECT u.blocked FROM public.srv_session s "
        "JOIN public.srv_user u ON u.user_code = s.user_code "
        "WHERE s.token_hash = pg_catalog.current_setting('%2', true) "
        "AND s.user_code = pg_catalog.current_setting('%3', true)")
                           .arg(QLatin1String(ownSessionView), QLatin1String(tokenHashSetting),
                                QLatin1String(userCodeSetting)));
    connection.execute(QStringLiteral("GRANT SELECT ON public.%1 TO %2").arg(QLatin1String(ownSessionView), role));
}

// What the role may still do when the owner could not take a right away: nothing is allowed.
void checkRevoked(SqlConnection &connection, const QString &name)
{
    // The privilege functions report effective rights, including those that come through PUBLIC.
    // The second half adds a row reading TEMPORARY if the role can still create temporary tables
    // here.
    QSqlQuery &left = connection.run(QStringLiteral(
        "SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE n.nspname = 'pg_catalog' AND p.proname IN (%1) AND has_function_privilege(?, p.oid, 'EXECUTE') "
        "UNION ALL SELECT 'TEMPORARY' WHERE has_database_privilege(?, current_database(), 'TEMPORARY')")
                                         .arg(revokedNames()),
                                     {name, name});
    QStringList allowed;
    while (left.next())
        allowed << left.value(0).toString();
    left.finish();
    if (!allowed.isEmpty())
        throw Exception(QStringLiteral("El rol %1 aún puede usar %2: quien crea la base de datos en PostgreSQL debe "
                                       "ser superusuario")
                            .arg(name, allowed.join(QStringLiteral(", "))));
}

} // namespace

void setUpClientReaderRole(SqlConnection &connection)
{
    const DatabaseLocation &location = connection.location();
    // The bare name serves look-ups that bind it as a value, and the quoted one goes into
    // statement text.
    const QString name = location.clientReaderName();
    const QString role = quotedIdentifier(name);
    const QString database = quotedIdentifier(location.databaseName);
    createRole(connection, name);
    revokeFromEveryone(connection, database);
    // Revoking everything from PUBLIC also took CONNECT away, so the role needs its own grant to
    // log in.
    connection.execute(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, role));
    connection.execute(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role));
    grantRows(connection, role);
    createOwnSessionView(connection, role);
    // Must stay last, as it judges the outcome of the steps above.
    checkRevoked(connection, name);
}
