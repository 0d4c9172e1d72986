/*
 * Serves one client's requests: named methods go through call and dispatch, rows through
 * getRecords and a table of providers, and both run inside guarded, which handles the loss of the
 * server's own connection. Two connections are kept apart: accounts() opens one for log-in,
 * companies and notes, and clientSql() another for provider statements, each on first use. A
 * successful log-in fills the user, token, limits and company list from which the client
 * connection is then opened, so it has to come before any other request.
 */
#include "ServerSession.h"

#include "DatabaseInit.h"
#include "LoginResults.h"
#include "Passwords.h"
#include "SqlValues.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QDateTime>

namespace {

// The providers and, for those that do not run the client's text, the server's own statement.
struct Provider
{
    const char *name;
    const char *serverSql; // nullptr: the client's SQL
};

// DtsGnEmpre is the one entry with its own statement. Its parameter name must stay the one
// providerRecords looks up, since the access check reads that parameter.
constexpr Provider providers[] = {
    {"DtsGnEmpre", "SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR FROM GN_EMPRE "
                   "WHERE COD_EMPR = :PSM_COD_EMPR"},
    {"DtsPNmContr", nullptr},
    {"DtsPContrNive", nullptr},
    {"DtsPGnCcost", nullptr},
    {"DtsPNmTProt", nullptr},
    {"DtsPNiveles", nullptr},
    {"DtsPGnNivel", nullptr},
    {"DtsPTemporal", nullptr},
};

const Provider &findProvider(const QString &name)
{
    for (const Provider &provider : providers) {
        if (name.compare(QLatin1String(provider.name), Qt::CaseInsensitive) == 0)
            return provider;
    }
    throw EDatabaseError(QStringLiteral("El servidor no tiene el proveedor %1").arg(name));
}

// Returns a reference into args, so a caller that goes on to replace arguments works on a copy.
// Calling it with the highest index a method uses also proves that the lower ones exist.
const Variant &argument(const VariantList &args, int index, const QString &method)
{
    if (index >= args.size())
        throw Exception(QStringLiteral("Faltan argumentos en la llamada a %1").arg(method));
    return args[index];
}

// Lets a caller pass either a plain value or an array whose first element counts, whatever its
// lower bound.
const Variant &firstElement(const Variant &value)
{
    return value.isArray() ? value[value.lowBound()] : value;
}

} // namespace

ServerSession::ServerSession(const DatabaseLocation &location) : m_location(location)
{
}

// Members are destroyed in reverse order of declaration, so m_accounts goes before m_admin, the
// connection it was built on. Keep that order in the header.
ServerSession::~ServerSession() = default;

AccountStore &ServerSession::accounts()
{
    if (!m_accounts) {
        auto admin = std::make_unique<SqlConnection>(m_location, SqlConnection::Access::ReadWrite);
        // Checked on the local pointer: if this raises, m_admin and m_accounts both stay empty and
        // the next request starts over.
        requireCompleteDatabase(*admin);
        m_admin = std::move(admin);
        m_accounts = std::make_unique<AccountStore>(*m_admin);
    }
    return *m_accounts;
}

// The return type follows the work, so the same wrapper serves call, which yields a Variant, and
// getRecords, which yields nothing.
template<typename Work>
auto ServerSession::guarded(Work work) -> decltype(work())
{
    try {
        return work();
    } catch (const EDatabaseError &error) {
        // With no connection yet (opening it failed) or one that still works, the error belongs to
        // the request and goes on unchanged.
        if (!m_admin || !m_admin->isLost())
            throw;
        // What lost this connection (a restart) most likely lost the client's too, which no
        // request has tried yet: both open again at the next request.
        m_accounts.reset();
        // The store was reset first because it was built on this connection. The log-in state is
        // left as it is, so the client can carry on without a new ProgramLogin.
        m_admin.reset();
        m_clientSql.reset();
        throw EDatabaseError(connectionLostMessage(error.message()));
    }
}

Variant ServerSession::call(const QString &method, VariantList &args)
{
    return guarded([&] { return dispatch(method, args); });
}

Variant ServerSession::dispatch(const QString &method, VariantList &args)
{
    // The lower-case name is also what serverFunction and noteFunction receive, so their
    // comparisons must use lower-case literals.
    const QString name = method.toLower();
    if (name == QLatin1String("programlogin"))
        return programLogin(args);
    if (name == QLatin1String("asignaempresa"))
        return assignCompany(args);
    if (name == QLatin1String("actualizarsalidas"))
        return recordExit(args);
    if (name == QLatin1String("existennotas") || name == QLatin1String("leernotas")
        || name == QLatin1String("listarnotas") || name == QLatin1String("agregarnota")
        || name == QLatin1String("borrarnota") || name == QLatin1String("fechaservidor"))
        return serverFunction(name, args);
    throw Exception(QStringLiteral("El servidor de aplicaciones no tiene el método %1").arg(method));
}

Variant ServerSession::programLogin(VariantList &args)
{
    const QString method = QStringLiteral("ProgramLogin");
    const Variant values = argument(args, 0, method);
    // Makes sure that args[1] and args[2] exist before anything below writes to them.
    argument(args, 2, method);
    // Dropped before the values are looked at, so a refused second log-in also ends the first one.
    m_loggedIn = false;
    const auto refuse = [&args](const QString &reason) {
        args[1] = Variant(VariantList());
        args[2] = reason;
        return Variant(int32_t(1));
    };
    // Bounds are inclusive: 0 to 7 makes eight values, the fewest accepted.
    if (!values.isArray() || values.highBound() - values.lowBound() + 1 < 8)
        return refuse(QStringLiteral("Faltan valores de inicio de sesión"));
    const int low = values.lowBound();
    const QString token = values[low].toString().trimmed();
    const QString userCode = values[low + 1].toString().trimmed();
    const std::optional<UserAccount> user = accounts().findUser(userCode);
    // One message for an unknown user, a missing token and a wrong one: the answer tells nobody
    // which users exist.
    const SessionState state = user && !token.isEmpty() ? accounts().checkSession(userCode, token) : SessionState::Unknown;
    if (state == SessionState::Unknown)
        return refuse(QStringLiteral("Usuario o sesión no válidos"));
    if (state == SessionState::Expired)
        return refuse(QStringLiteral("La sesión del usuario %1 ha expirado").arg(userCode));
    // A company outside the user's list is not refused: the module then starts on the user's
    // first company, and the session holds none until it is assigned. It grants nothing either
    // way: client SQL sees the rows of the user's companies only.
    const int company = values[low + 4].toInt();
    m_user = userCode;
    m_token = token;
    // Company 0 stands for none assigned yet.
    m_company = accounts().mayUseCompany(userCode, company) ? company : 0;
    m_address = values[low + 6].toString();
    m_program = values[low + 5].toString();
    // Read at each log-in, so a changed setting takes effect at the next one. An invalid setting
    // raises here, while the session still counts as logged out.
    m_limits = ServerLimits::fromSettings(accounts());
    m_companies.clear();
    for (const CompanyEntry &entry : accounts().companies(userCode))
        m_companies << entry.code;
    // Client SQL of the next request sees this user's companies only.
    m_clientSql.reset();
    // A blocked user reads the block message and nothing else.
    m_loggedIn = !user->blocked;
    // Gets the company the client asked for, not m_company, which may have become 0.
    args[1] = loginResults(*user, company);
    args[2] = QString();
    // Unknown and expired sessions have returned above, so 2 covers a known session that is not
    // confirmed. A blocked user gets 0 or 2 as well and learns of the block from the results.
    return int32_t(state == SessionState::Confirmed ? 0 : 2);
}

// Builds the result array by the positions in LoginResults. Codes and names are filled in the same
// loop, so the nth name belongs to the nth code.
Variant ServerSession::loginResults(const UserAccount &user, int companyCode)
{
    TStringList codes;
    TStringList names;
    for (const CompanyEntry &company : accounts().companies(user.code)) {
        codes.Add(QString::number(company.code));
        names.Add(company.name);
    }
    VariantList results(LoginResults::count);
    results[LoginResults::engine] = QString::fromLatin1(m_location.engine == Engine::SQLite ? "SQLITE" : "PG");
    results[LoginResults::databaseName] = m_location.databaseLabel();
    results[LoginResults::databaseServer] = m_location.serverLabel();
    results[LoginResults::blockMessage] = user.blockMessage;
    results[LoginResults::blocked] = user.blocked;
    results[LoginResults::reserved] = false;
    results[LoginResults::hasCompanies] = codes.Count() > 0;
    results[LoginResults::companyCodes] = codes.CommaText();
    results[LoginResults::companyNames] = names.CommaText();
    results[LoginResults::serverVersion] = accounts().setting(Setting::version);
    results[LoginResults::serverDate] = accounts().setting(Setting::date);
    // The three parts are joined without a separator: company 12, letter U and flags 101 give
    // 12U101.
    results[LoginResults::permissions] = QString::number(companyCode) + user.typeLetter + user.permissionFlags;
    results[LoginResults::unused] = int32_t(0);
    results[LoginResults::shortDateFormat] = accounts().setting(Setting::shortDateFormat);
    results[LoginResults::threadCount] = static_cast<int16_t>(accounts().setting(Setting::threadCount).toInt());
    results[LoginResults::trace] = accounts().setting(Setting::trace).toInt() != 0;
    return Variant(results);
}

void ServerSession::requireLoggedIn() const
{
    if (!m_loggedIn)
        throw EDatabaseError(QStringLiteral("No ha iniciado sesión en el servidor de aplicaciones"));
}

// The standing is read from the store on each call, so a token withdrawn or a user blocked during
// the session takes effect at the next request.
void ServerSession::requireLogin()
{
    requireLoggedIn();
    const SessionStanding standing = accounts().sessionStanding(m_user, m_token);
    if (standing != SessionStanding::Active)
        endSession(sessionEndedMessage(standing, m_user));
}

// Also drops the client connection, which was opened for this user and token. After this only a
// new ProgramLogin is served.
void ServerSession::endSession(const QString &reason)
{
    m_loggedIn = false;
    m_clientSql.reset();
    throw EDatabaseError(reason);
}

Variant ServerSession::assignCompany(VariantList &args)
{
    requireLogin();
    // The company may come as an array or as a bare number.
    const int company = firstElement(argument(args, 0, QStringLiteral("AsignaEmpresa"))).toInt();
    if (!accounts().mayUseCompany(m_user, company))
        throw Exception(QStringLiteral("El usuario %1 no tiene acceso a la empresa %2").arg(m_user).arg(company));
    // Set only after the access check, so a refused change leaves the former company in place.
    m_company = company;
    return {};
}

Variant ServerSession::recordExit(VariantList &args)
{
    requireLogin();
    // The address is the one the client gave among its log-in values.
    accounts().recordExit(m_user, argument(args, 0, QStringLiteral("ActualizarSalidas")).toString(), m_address);
    return {};
}

Variant ServerSession::serverFunction(const QString &name, VariantList &args)
{
    requireLogin();
    // A copy, so that writing the answers into args cannot disturb the input.
    const Variant dataIn = argument(args, 0, name);
    argument(args, 2, name);
    args[2] = QString();
    // Answered before dataIn is examined: the date needs the three arguments but no program or
    // form.
    if (name == QLatin1String("fechaservidor")) {
        args[1] = Variant::fromDate(fromQDateTime(QDateTime::currentDateTime()));
        return int32_t(0);
    }
    // The difference of the bounds is one less than the count, so below 1 means fewer than two
    // elements: bounds 0 to 0 are refused, 0 to 1 pass.
    if (!dataIn.isArray() || dataIn.highBound() - dataIn.lowBound() < 1) {
        args[1] = Variant();
        args[2] = QStringLiteral("Se esperaban el programa y la forma");
        return int32_t(1);
    }
    return noteFunction(name, dataIn, args);
}

// Relies on serverFunction for the log-in check, the three arguments and at least two elements in
// dataIn. Refusals are answered with code 1 and a reason, not raised.
Variant ServerSession::noteFunction(const QString &name, const Variant &dataIn, VariantList &args)
{
    const int low = dataIn.lowBound();
    const QString given = dataIn[low].toString();
    const QString program = given.isEmpty() ? m_program : given;
    const QString form = dataIn[low + 1].toString();
    const auto refuse = [&args](const QString &reason) {
        args[1] = Variant();
        args[2] = reason;
        return Variant(int32_t(1));
    };
    if (name == QLatin1String("listarnotas")) {
        VariantList rows;
        for (const NoteRecord &note : accounts().noteRecords(program, form))
            rows.append(Variant(VariantList{int32_t(note.number), note.userCode, note.writtenAt, note.text}));
        args[1] = Variant(rows);
        return int32_t(0);
    }
    if (name == QLatin1String("agregarnota") || name == QLatin1String("borrarnota")) {
        // Both functions need a third element: bounds 0 to 1 give 1 and are refused, 0 to 2 pass.
        if (dataIn.highBound() - low < 2)
            return refuse(QStringLiteral("Falta el texto o el número de la nota"));
        const Variant &value = dataIn[low + 2];
        if (name == QLatin1String("agregarnota")) {
            // Trimming serves only this test; the note is stored with its spaces as given.
            if (value.toString().trimmed().isEmpty())
                return refuse(QStringLiteral("La nota está vacía"));
            accounts().addNote(program, form, m_user, value.toString());
        } else if (!accounts().deleteNote(program, form, value.toInt())) {
            return refuse(QStringLiteral("La nota %1 de la forma %2 no existe").arg(value.toInt()).arg(form));
        }
        args[1] = Variant();
        return int32_t(0);
    }
    // Only existennotas and leernotas get this far. With no notes the first answers false and the
    // second an empty string.
    const QStringList notes = accounts().notes(program, form);
    if (name == QLatin1String("existennotas"))
        args[1] = !notes.isEmpty();
    else
        args[1] = notes.join(QStringLiteral("\r\n"));
    return int32_t(0);
}

void ServerSession::getRecords(const QString &providerName, const QString &commandText, const TParams &params,
                               RowSink &rows)
{
    guarded([&] { providerRecords(providerName, commandText, params, rows); });
}

// Goes through the overload above, so the same checks and connection handling apply. If the
// statement raises, the rows gathered so far are discarded with the local sink.
DataPacket ServerSession::getRecords(const QString &providerName, const QString &commandText, const TParams &params)
{
    PacketRows rows;
    getRecords(providerName, commandText, params, rows);
    return rows.take();
}

void ServerSession::providerRecords(const QString &providerName, const QString &commandText, const TParams &params,
                                    RowSink &rows)
{
    // The statement itself looks at the session's standing, as it reads the database.
    requireLoggedIn();
    const Provider &provider = findProvider(providerName);
    // For these providers the client's text is run; for the others commandText is ignored.
    if (!provider.serverSql) {
        runStatement(commandText, params, rows);
        return;
    }
    const TParam *company = params.FindParam(QStringLiteral("PSM_COD_EMPR"));
    if (!company || company->IsNull())
        throw EDatabaseError(QStringLiteral("Falta el valor del parámetro PSM_COD_EMPR"));
    // Tests the value in the same params that are passed on to the statement, so the company
    // checked is the company queried.
    if (!accounts().mayUseCompany(m_user, company->Value().toInt()))
        throw EDatabaseError(QStringLiteral("El usuario %1 no tiene acceso a la empresa %2")
                                 .arg(m_user)
                                 .arg(company->Value().toInt()));
    runStatement(QString::fromLatin1(provider.serverSql), params, rows);
}

ClientSql &ServerSession::clientSql()
{
    // A lost connection is replaced at the next statement, without a new log-in.
    if (m_clientSql && m_clientSql->isLost())
        m_clientSql.reset();
    // Limits, companies, user and token are handed over at opening, which is why log-in and
    // endSession discard the object instead of changing it.
    if (!m_clientSql)
        m_clientSql = ClientSql::open(m_location, {m_limits.statementTimeoutMs, m_limits.replyLimitBytes, m_companies,
                                                   m_clientGone, m_user, tokenHash(m_token)});
    return *m_clientSql;
}

void ServerSession::idle()
{
    // Releases only what exists; a quiet client that has run no statement must not cause a
    // connection to be opened.
    if (m_clientSql)
        m_clientSql->release();
}

void ServerSession::runStatement(const QString &text, const TParams &params, RowSink &rows)
{
    try {
        clientSql().run(text, params, rows);
    } catch (const ESessionEnded &ended) {
        // Without this the session would still count as logged in after its statement found it
        // ended. The reset in endSession is possible here because run has already been left by the
        // exception.
        endSession(ended.message());
    }
}
