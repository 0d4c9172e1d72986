#include "ServerSession.h"
#include "LoginResults.h"

#include "SqlValues.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace {

constexpr int statementLimit = 256;

// The providers and, for those that do not run the client's text, the server's own statement.
struct Provider
{
    const char *name;
    const char *serverSql; // nullptr: the client's SQL
};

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

TFieldType fieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short:
        return ftSmallint;
    case QMetaType::Int:
    case QMetaType::UInt:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    case QMetaType::Bool:
        return ftBoolean;
    default:
        return ftString;
    }
}

// A PostgreSQL result names unquoted columns in lower case; the text's own spelling is kept.
QString spellingInText(const QString &name, const QString &text)
{
    const QRegularExpression word(QStringLiteral("(?<![\\w$])%1(?![\\w$])").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = word.match(text);
    return match.hasMatch() ? match.captured() : name;
}

const Variant &argument(const VariantList &args, int index, const QString &method)
{
    if (index >= args.size())
        throw Exception(QStringLiteral("Faltan argumentos en la llamada a %1").arg(method));
    return args[index];
}

const Variant &firstElement(const Variant &value)
{
    return value.isArray() ? value[value.lowBound()] : value;
}

} // namespace

ServerSession::ServerSession(const DatabaseLocation &location)
    : m_location(location),
      m_admin(std::make_unique<SqlConnection>(location, SqlConnection::Access::ReadWrite)),
      m_accounts(*m_admin)
{
}

ServerSession::~ServerSession() = default;

Variant ServerSession::call(const QString &method, VariantList &args)
{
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
    argument(args, 2, method);
    m_loggedIn = false;
    const auto refuse = [&args](const QString &reason) {
        args[1] = Variant(VariantList());
        args[2] = reason;
        return Variant(int32_t(1));
    };
    if (!values.isArray() || values.highBound() - values.lowBound() + 1 < 8)
        return refuse(QStringLiteral("Faltan valores de inicio de sesión"));
    const int low = values.lowBound();
    const QString token = values[low].toString().trimmed();
    const QString userCode = values[low + 1].toString().trimmed();
    const std::optional<UserAccount> user = m_accounts.findUser(userCode);
    // One message for an unknown user and a wrong token: the answer tells nobody which users exist.
    if (!user)
        return refuse(QStringLiteral("Usuario o sesión no válidos"));
    if (token.isEmpty())
        return refuse(QStringLiteral("Falta el token de sesión del usuario %1").arg(userCode));
    const SessionState state = m_accounts.checkSession(userCode, token);
    if (state == SessionState::Unknown)
        return refuse(QStringLiteral("Usuario o sesión no válidos"));
    if (state == SessionState::Expired)
        return refuse(QStringLiteral("La sesión del usuario %1 ha expirado").arg(userCode));

    m_user = userCode;
    m_company = values[low + 4].toInt();
    m_address = values[low + 6].toString();
    m_program = values[low + 5].toString();
    // A blocked user reads the block message and nothing else.
    m_loggedIn = !user->blocked;
    args[1] = loginResults(*user, m_company);
    args[2] = QString();
    return int32_t(state == SessionState::Confirmed ? 0 : 2);
}

Variant ServerSession::loginResults(const UserAccount &user, int companyCode)
{
    TStringList codes;
    TStringList names;
    for (const CompanyEntry &company : m_accounts.companies(user.code)) {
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
    results[LoginResults::serverVersion] = m_accounts.setting(Setting::version);
    results[LoginResults::serverDate] = m_accounts.setting(Setting::date);
    results[LoginResults::permissions] = QString::number(companyCode) + user.typeLetter + user.permissionFlags;
    results[LoginResults::unused] = int32_t(0);
    results[LoginResults::shortDateFormat] = m_accounts.setting(Setting::shortDateFormat);
    results[LoginResults::threadCount] = static_cast<int16_t>(m_accounts.setting(Setting::threadCount).toInt());
    results[LoginResults::trace] = m_accounts.setting(Setting::trace).toInt() != 0;
    return Variant(results);
}

void ServerSession::requireLogin() const
{
    if (!m_loggedIn)
        throw EDatabaseError(QStringLiteral("No ha iniciado sesión en el servidor de aplicaciones"));
}

Variant ServerSession::assignCompany(VariantList &args)
{
    requireLogin();
    const int company = firstElement(argument(args, 0, QStringLiteral("AsignaEmpresa"))).toInt();
    if (!m_accounts.mayUseCompany(m_user, company))
        throw Exception(QStringLiteral("El usuario %1 no tiene acceso a la empresa %2").arg(m_user).arg(company));
    m_company = company;
    return {};
}

Variant ServerSession::recordExit(VariantList &args)
{
    requireLogin();
    m_accounts.recordExit(m_user, argument(args, 0, QStringLiteral("ActualizarSalidas")).toString(), m_address);
    return {};
}

Variant ServerSession::serverFunction(const QString &name, VariantList &args)
{
    requireLogin();
    const Variant dataIn = argument(args, 0, name);
    argument(args, 2, name);
    args[2] = QString();
    if (name == QLatin1String("fechaservidor")) {
        args[1] = Variant::fromDate(fromQDateTime(QDateTime::currentDateTime()));
        return int32_t(0);
    }
    if (!dataIn.isArray() || dataIn.highBound() - dataIn.lowBound() < 1) {
        args[1] = Variant();
        args[2] = QStringLiteral("Se esperaban el programa y la forma");
        return int32_t(1);
    }
    return noteFunction(name, dataIn, args);
}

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
        for (const NoteRecord &note : m_accounts.noteRecords(program, form))
            rows.append(Variant(VariantList{int32_t(note.number), note.userCode, note.writtenAt, note.text}));
        args[1] = Variant(rows);
        return int32_t(0);
    }
    if (name == QLatin1String("agregarnota") || name == QLatin1String("borrarnota")) {
        if (dataIn.highBound() - low < 2)
            return refuse(QStringLiteral("Falta el texto o el número de la nota"));
        const Variant &value = dataIn[low + 2];
        if (name == QLatin1String("agregarnota")) {
            if (value.toString().trimmed().isEmpty())
                return refuse(QStringLiteral("La nota está vacía"));
            m_accounts.addNote(program, form, m_user, value.toString());
        } else if (!m_accounts.deleteNote(program, form, value.toInt())) {
            return refuse(QStringLiteral("La nota %1 de la forma %2 no existe").arg(value.toInt()).arg(form));
        }
        args[1] = Variant();
        return int32_t(0);
    }
    const QStringList notes = m_accounts.notes(program, form);
    if (name == QLatin1String("existennotas"))
        args[1] = !notes.isEmpty();
    else
        args[1] = notes.join(QStringLiteral("\r\n"));
    return int32_t(0);
}

DataPacket ServerSession::getRecords(const QString &providerName, const QString &commandText, const TParams &params)
{
    requireLogin();
    const Provider &provider = findProvider(providerName);
    if (!provider.serverSql)
        return runStatement(commandText, params);
    const TParam *company = params.FindParam(QStringLiteral("PSM_COD_EMPR"));
    if (!company || company->IsNull())
        throw EDatabaseError(QStringLiteral("Falta el valor del parámetro PSM_COD_EMPR"));
    if (!m_accounts.mayUseCompany(m_user, company->Value().toInt()))
        throw EDatabaseError(QStringLiteral("El usuario %1 no tiene acceso a la empresa %2")
                                 .arg(m_user)
                                 .arg(company->Value().toInt()));
    return runStatement(QString::fromLatin1(provider.serverSql), params);
}

ServerSession::Statement &ServerSession::statementFor(const QString &text)
{
    auto it = m_statements.find(text);
    if (it != m_statements.end())
        return it.value();
    Statement statement;
    statement.parsed = parseClientStatement(text, m_location.engine);
    statement.query = reader().prepareStatement(statement.parsed.sql);
    if (m_statements.size() >= statementLimit)
        m_statements.clear();
    return m_statements.insert(text, std::move(statement)).value();
}

SqlConnection &ServerSession::reader()
{
    if (!m_reader)
        m_reader = std::make_unique<SqlConnection>(m_location, SqlConnection::Access::ClientReadOnly);
    return *m_reader;
}

// Kinds and sizes come from the schema by column name; other columns take the kind the driver
// reports, which for SQLite is the kind of the first row's value.
void ServerSession::describeColumns(Statement &statement, const QString &text) const
{
    const QSqlRecord record = statement.query->record();
    statement.columns.clear();
    statement.columnsKnown = true;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = m_location.engine == Engine::PostgreSQL ? spellingInText(record.fieldName(i), text)
                                                                     : record.fieldName(i);
        ColumnDef column;
        if (const ColumnDef *known = Schema::columnDef(name)) {
            column = *known;
        } else {
            column.dataType = fieldTypeOf(record.field(i).metaType());
            statement.columnsKnown = statement.columnsKnown && record.field(i).metaType().isValid();
        }
        column.name = name;
        statement.columns.append(column);
    }
}

DataPacket ServerSession::runStatement(const QString &text, const TParams &params)
{
    Statement &statement = statementFor(text);
    const ClientStatement &parsed = statement.parsed;
    QVariantList values;
    values.reserve(parsed.bindOrder.size());
    for (int index : parsed.bindOrder) {
        const TParam *param = params.FindParam(parsed.parameterNames[index]);
        if (!param)
            throw EDatabaseError(QStringLiteral("Falta el valor del parámetro %1").arg(parsed.parameterNames[index]));
        values << toSqlValue(param->Value(), param->DataType());
    }
    SqlConnection &connection = reader();
    const bool postgres = connection.engine() == Engine::PostgreSQL;
    // Each client statement runs in a read-only transaction, which no function it calls can undo.
    if (postgres)
        connection.execute(QStringLiteral("START TRANSACTION READ ONLY"));
    try {
        QSqlQuery &query = *statement.query;
        SqlConnection::bindAndRun(query, values);
        const bool hasRow = query.next();
        if (!statement.columnsKnown)
            describeColumns(statement, text);
        DataPacket packet(statement.columns);
        const int count = packet.columnCount();
        VariantList row(count);
        for (bool more = hasRow; more; more = query.next()) {
            for (int i = 0; i < count; ++i)
                row[i] = fromSqlValue(query.value(i), statement.columns[i]);
            packet.appendRow(row);
        }
        query.finish();
        if (postgres)
            connection.execute(QStringLiteral("COMMIT"));
        return packet;
    } catch (...) {
        if (postgres) {
            try {
                connection.execute(QStringLiteral("ROLLBACK"));
            } catch (const Exception &) {
                // The statement's own error is the one to report.
            }
        }
        // A statement that failed may be left unusable by the driver.
        m_statements.remove(text);
        throw;
    }
}
