// The per-contract payroll figures as the module asks for them: a 100,000-contract selection
// walked once, five sums a row (billed value from NM_FASOP, salaries and the three hour figures
// from the accumulation table, each through its own prototype), every sum's command text grown
// piece by piece on the scratch client dataset with its six typed parameters. Over a period
// where most contracts have history (March 2024) and one where few have (1 to 15 March), in
// process and over TCP, on SQLite and (when ZORVAN_TEST_PG names a server) PostgreSQL. Against
// it: one GROUP BY that computes the same table, and the same five sums as bare prepared
// statements of the database's own library (on PostgreSQL once as the owner and once as the
// client reader, whose row policies the walk's statements meet too). Each walk checks its totals against the GROUP BY's.
#include "dane/DTovrike.h"
#include "platform/data/ClientDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "suite/appserver/AccountStore.h"
#include "suite/appserver/ClientReaderRole.h"
#include "suite/appserver/DemoData.h"
#include "suite/appserver/SqlValues.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "tests/appserver/ContractsSql.h"
#include "tests/appserver/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Registers its benchmarks by hand, runs them and prints how their times compare. Each benchmark
// takes the demo database of its engine from databases(), which builds it on first use, does its
// log-in or preparation outside the timed loop, and leaves its wall-clock seconds in seconds()
// under a name made by key(). printRatios() later spells the same names out again, so the two must
// agree letter by letter. The walk, the GROUP BY and the bare statements share the periods, the
// table name and the prototype numbers 10 to 50, which is what makes their times comparable. The
// databases and their servers live until main() clears the map.
constexpr int demoContracts = 100000;

struct Period
{
    // Goes into both the benchmark's name and its key in seconds(), so two periods with the same
    // label would overwrite each other's times.
    const char *label;
    TDateTime from;
    TDateTime to;
};
// Both ends belong to the period, since the statements compare with >= and <=. The dates carry no
// time of day, so a row stamped later than midnight on the last day falls outside.
const Period periods[] = {{"march", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)},
                          {"march_1_to_15", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15)}};

// The five running values.
struct Figures
{
    // The totals run over all contracts, not one. They start at zero, and a contract without
    // history adds nothing to them.
    long double billed = 0, salaries = 0, ordinary = 0, overtime = 0, sunday = 0;
    bool operator==(const Figures &other) const
    {
        // An exact comparison without tolerance. The walk and the GROUP BY add the same amounts in
        // different orders, so any rounding that depends on the order would show up in walk() as a
        // mismatch.
        return billed == other.billed && salaries == other.salaries && ordinary == other.ordinary
               && overtime == other.overtime && sunday == other.sunday;
    }
};

// Shared by the GROUP BY, the bare statements and the data module, so that a change of table
// reaches all three together.
const char *const accumulationTable = "nm_acumu";

// The GROUP BY that computes the five figures of every contract at once.
QString groupByText()
{
    // Each inner row carries its amount in one of the five columns and 0 in the others, so the
    // outer SUMs keep the figures apart: a row of prototype 30 with can_acum 8 becomes 0, 0, 8, 0,
    // 0. It has to be UNION ALL, because UNION would merge equal rows and lose their amounts. A
    // contract with no rows in the period is absent from the result. groupByFigures() reads the
    // sums by position, so the column order matters.
    return QStringLiteral(
        "SELECT cod_empr, cod_empl, nro_cont, SUM(fact) AS fact, SUM(sueldo) AS sueldo, SUM(hoor) AS hoor,"
        " SUM(hoex) AS hoex, SUM(hodo) AS hodo FROM ("
        " SELECT a.cod_empr, a.cod_empl, a.nro_cont, a.val_acum AS fact, 0 AS sueldo, 0 AS hoor, 0 AS hoex, 0 AS hodo"
        " FROM NM_FASOP a, nm_proto b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc AND b.cod_prot = 10"
        " AND a.fec_proc >= :fecinic AND a.fec_proc <= :fecfina"
        " UNION ALL"
        " SELECT a.cod_empr, a.cod_empl, a.nro_cont, 0,"
        " CASE WHEN b.cod_prot = 20 THEN a.val_acum ELSE 0 END, CASE WHEN b.cod_prot = 30 THEN a.can_acum ELSE 0 END,"
        " CASE WHEN b.cod_prot = 40 THEN a.can_acum ELSE 0 END, CASE WHEN b.cod_prot = 50 THEN a.can_acum ELSE 0 END"
        " FROM %1 a, nm_proto b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc"
        " AND b.cod_prot IN (20, 30, 40, 50) AND a.fec_acum >= :fecinic AND a.fec_acum <= :fecfina"
        ") t GROUP BY cod_empr, cod_empl, nro_cont")
        .arg(QLatin1String(accumulationTable));
}

// The pieces of the data module's sums, for the bare statements that run them without the client.
QStringList prototypePieces(const QString &column)
{
    // The pieces are joined with nothing between them, so the blanks at their ends keep the words
    // apart. The column is val_acum for an amount and can_acum for a quantity, and it also names
    // the result.
    return {" select sum(a." + column + ") as " + column, QStringLiteral(" from ") + accumulationTable + " a, nm_proto b ",
            " where a.cod_empr = b.cod_empr ", "  and a.cod_conc = b.cod_conc ", "  and a.cod_empr = :codempr  ",
            "  and a.cod_empl = :codempl  ", "  and a.nro_cont = :nrocont  ", "  and b.cod_prot = :codprot  ",
            "  and a.fec_acum >=:fecinic  ", "  and a.fec_acum <=:fecfina  "};
}

// Differs from prototypePieces() in the table and in the date column, fec_proc instead of
// fec_acum. The six parameters come in the same order in both, which bareText() and the binding in
// BareSums::sum() rely on.
const QStringList billedPieces = {" select sum(a.VAL_ACUM) as VAL_ACUM ", " from NM_FASOP a, nm_proto b ",
                                  " where a.cod_empr = b.cod_empr ", "  and a.cod_conc = b.cod_conc ",
                                  "  and a.cod_empr = :codempr  ", "  and a.cod_empl = :codempl  ",
                                  "  and a.nro_cont = :nrocont  ", "  and b.cod_prot = :codprot  ",
                                  "  and a.fec_proc >=:fecinic  ", "  and a.fec_proc <=:fecfina  "};

// The same sums with the engine's own placeholders, for the bare statements.
QString bareText(const QStringList &pieces, Engine engine)
{
    QString text = pieces.join(QString());
    const char *names[] = {":codempr", ":codempl", ":nrocont", ":codprot", ":fecinic", ":fecfina"};
    // For PostgreSQL the number comes from the place in this list: :codempr becomes $1 and
    // :fecfina becomes $6. For SQLite each name becomes a plain ?, numbered by where it stands in
    // the text, so the text must mention the parameters in this same order, once each.
    for (int i = 0; i < 6; ++i)
        text.replace(QLatin1String(names[i]), engine == Engine::SQLite ? QStringLiteral("?") : QStringLiteral("$%1").arg(i + 1));
    return text;
}

struct Contract
{
    // The three fields together identify a contract in the sums. load() fills them by position, so
    // their order must stay that of its SELECT.
    int company;
    double employee;
    QString number;
};

// One demo database with a token, its contracts, and a TCP server on it.
class BenchDatabase
{
public:
    explicit BenchDatabase(Engine engine)
    {
        // The variable matters for SQLite alone; a PostgreSQL database is made anew in each run.
        const QString reused = qEnvironmentVariable("ZORVAN_BENCH_SQLITE");
        if (engine == Engine::SQLite && !reused.isEmpty()) {
            // A demo database made earlier ("init --demo --contracts 100000"), for repeated runs.
            m_location.path = reused;
            // The token handed out when the file was generated is not known here, so a new session
            // is made for ADMIN, who must exist in the file. The number of contracts is whatever
            // the file holds, not demoContracts.
            SqlConnection admin(m_location, SqlConnection::Access::ReadWrite);
            m_token = AccountStore(admin).createSession(QStringLiteral("ADMIN"));
            load(admin);
            return;
        }
        if (engine == Engine::SQLite) {
            m_location.path = m_folder.filePath(QStringLiteral("bench.sqlite"));
        } else {
            m_location = TestDatabase::postgresBase();
            // A random 32-bit number in hexadecimal keeps runs on the same server from colliding.
            // The new database is created through a connection to the base one, since it cannot be
            // connected to before it exists.
            m_location.databaseName = QStringLiteral("zb_%1").arg(QRandomGenerator::system()->generate(), 0, 16);
            SqlConnection(TestDatabase::postgresBase(), SqlConnection::Access::ReadWrite)
                .execute(QStringLiteral("CREATE DATABASE %1").arg(m_location.databaseName));
        }
        SqlConnection admin(m_location, SqlConnection::Access::Create);
        // The indexes come after the rows, so that filling the tables does not have to maintain
        // them row by row. The first token returned is the one logIn() presents for ADMIN.
        createTables(admin);
        m_token = generateDemoData(admin, {demoContracts, 1}).first().token;
        createIndexes(admin);
        load(admin);
    }
    ~BenchDatabase()
    {
        // The server goes first because it may hold connections to the database about to be
        // dropped. If no TCP benchmark ran, it was never started and there is nothing to wait for.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(10000);
        }
        if (m_location.engine == Engine::PostgreSQL)
            TestDatabase::dropPostgres(m_location);
    }

    const DatabaseLocation &location() const { return m_location; }
    QString inProcessName() const { return TestDatabase::computerNameOf(m_location); }
    QString tcpName()
    {
        // The server is started by the first benchmark that needs TCP, and later ones reuse it. A
        // run filtered to the in-process cases never starts one.
        if (m_tcpName.isEmpty())
            startServer();
        return m_tcpName;
    }
    const QString &token() const { return m_token; }
    const std::vector<Contract> &contracts() const { return m_contracts; }

private:
    void load(SqlConnection &admin)
    {
        QSqlQuery &rows = admin.run(QStringLiteral("SELECT COD_EMPR, COD_EMPL, NRO_CONT FROM NM_CONTR"));
        while (rows.next())
            m_contracts.push_back({rows.value(0).toInt(), rows.value(1).toDouble(), rows.value(2).toString()});
        // Releases the result before the admin connection goes on or closes; the query belongs to
        // the connection, not to this method.
        rows.finish();
    }

    void startServer()
    {
        m_server.setProgram(QStringLiteral(ZORVAN_APPSERVER_PROGRAM));
        // Port 0 lets the system pick a free port, so the real one has to be read from the
        // server's output.
        m_server.setArguments({"serve", "--listen", "127.0.0.1:0", "--db", inProcessName()});
        m_server.start();
        // False after 30 seconds of silence, and also when the program cannot be started or ends
        // without printing.
        if (!m_server.waitForReadyRead(30000))
            throw Exception(QStringLiteral("the server did not start"));
        m_tcpName = QStringLiteral("127.0.0.1:") + QString::fromUtf8(m_server.readLine()).trimmed().section(u':', -1);
    }

    // Declared before the server process, so it is destroyed after it: the folder with the SQLite
    // file is removed once the process is gone.
    QTemporaryDir m_folder;
    DatabaseLocation m_location;
    QString m_token;
    std::vector<Contract> m_contracts;
    QProcess m_server;
    QString m_tcpName;
};

std::map<Engine, std::unique_ptr<BenchDatabase>> &databases()
{
    // Built at the first call rather than before main(), when no QCoreApplication exists yet.
    // main() empties it explicitly instead of leaving that to the end of the program.
    static std::map<Engine, std::unique_ptr<BenchDatabase>> made;
    return made;
}

BenchDatabase &database(Engine engine)
{
    // Creates an empty slot for a new engine. If building the database throws, the slot stays
    // empty and the next benchmark of that engine tries again.
    auto &slot = databases()[engine];
    if (!slot)
        slot = std::make_unique<BenchDatabase>(engine);
    return *slot;
}

void logIn(SDCOMConnection &connection, const BenchDatabase &db)
{
    VariantList values = {db.token(), QStringLiteral("ADMIN"), QString(), QStringLiteral("A"), int32_t(1),
                          QStringLiteral("ROzuzuve"), QStringLiteral("127.0.0.1"), QStringLiteral("DCOM")};
    VariantList args = {Variant(values), Variant(VariantList()), QString()};
    // A result of 1 means the log-in was refused. The reason is then read from the third argument,
    // which is passed in empty for the call to fill.
    if (connection.AppServer().call(QStringLiteral("ProgramLogin"), args).toInt() == 1)
        throw Exception(args[2].toString());
}

// The five sums of one contract, run by the data module itself on its scratch dataset.
class FigureSums
{
public:
    explicit FigureSums(SDCOMConnection &connection)
    {
        // The module is given the connection by pointer, so the connection must outlive this
        // object. walk() ensures that by declaring the connection first.
        m_module.SetRemoteServer(&connection);
        m_module.gStTabla = QString::fromLatin1(accumulationTable);
    }

    void addRow(Figures &figures, int company, double employee, const QString &contract, const Period &period)
    {
        // The company is not among the arguments of the sums below; it travels in the
        // application's tag. It must be set before the first of them and again for each row, as
        // the selection can span companies.
        Application().SetTag(company);
        // The prototype numbers are those of the GROUP BY's cod_prot conditions. The calls with V
        // correspond there to val_acum and those with C to can_acum; changing one side alone makes
        // walk() report a mismatch.
        figures.billed += m_module.ValorFacturado(employee, contract, period.from, period.to, 10, u'V');
        figures.salaries += m_module.ValorPrototipo(employee, contract, period.from, period.to, 20, u'V');
        figures.ordinary += m_module.ValorPrototipo(employee, contract, period.from, period.to, 30, u'C');
        figures.overtime += m_module.ValorPrototipo(employee, contract, period.from, period.to, 40, u'C');
        figures.sunday += m_module.ValorPrototipo(employee, contract, period.from, period.to, 50, u'C');
    }

private:
    TDtmTovrike m_module;
};

// The figures of the GROUP BY, through the client dataset in process.
Figures groupByFigures(SDCOMConnection &connection, const Period &period, int *contracts = nullptr)
{
    TClientDataSet all;
    all.SetRemoteServer(&connection);
    all.SetProviderName(QStringLiteral("DtsPTemporal"));
    all.SetCommandText(groupByText());
    // Each date is set once by name although the text mentions it in both halves of the UNION ALL.
    all.ParamByName(QStringLiteral("fecinic")).SetValue(Variant::fromDate(period.from));
    all.ParamByName(QStringLiteral("fecfina")).SetValue(Variant::fromDate(period.to));
    all.Open();
    Figures figures;
    for (all.First(); !all.Eof(); all.Next()) {
        // Columns 0 to 2 are the contract's key, so the sums start at 3.
        figures.billed += all.Fields()[3]->AsFloat();
        figures.salaries += all.Fields()[4]->AsFloat();
        figures.ordinary += all.Fields()[5]->AsFloat();
        figures.overtime += all.Fields()[6]->AsFloat();
        figures.sunday += all.Fields()[7]->AsFloat();
    }
    // One record per contract with at least one matching row, so the count shrinks with a period
    // where few have history.
    if (contracts)
        *contracts = all.RecordCount();
    return figures;
}

// Seconds of one run of each benchmark, for the ratios printed at the end.
std::map<std::string, double> &seconds()
{
    static std::map<std::string, double> taken;
    return taken;
}

bool skipWithoutEngine(benchmark::State &state, Engine engine)
{
    // Called before database(), so that without a server no PostgreSQL database is attempted.
    // SkipWithError() does not leave the benchmark function, hence the result that tells the
    // caller to return.
    if (engine == Engine::PostgreSQL && qEnvironmentVariableIsEmpty("ZORVAN_TEST_PG")) {
        state.SkipWithError("ZORVAN_TEST_PG is not set");
        return true;
    }
    return false;
}

std::string key(const char *kind, Engine engine, const char *route, const Period &period)
{
    // For example walk/sqlite/tcp/march. printRatios() builds the same strings by hand.
    return std::string(kind) + '/' + (engine == Engine::SQLite ? "sqlite" : "postgres") + '/' + route + '/' + period.label;
}

void walk(benchmark::State &state, Engine engine, bool tcp, int periodIndex)
{
    if (skipWithoutEngine(state, engine))
        return;
    const Period &period = periods[periodIndex];
    BenchDatabase &db = database(engine);
    SDCOMConnection connection;
    // The name alone chooses the route: an address of the running server, or the database itself
    // for in process.
    connection.ComputerName = tcp ? db.tcpName() : db.inProcessName();
    logIn(connection, db);
    TClientDataSet selection;
    selection.SetRemoteServer(&connection);
    selection.SetProviderName(QStringLiteral("DtsPNmContr"));
    for (const QString &line : contractsLines)
        selection.SQL().Add(line);
    selection.Open();
    FigureSums sums(connection);
    // The fields are looked up once, outside the timed loop. Each follows the dataset's current
    // row, so the same three pointers serve the whole walk while the selection stays open.
    TField *company = selection.FieldByName(QStringLiteral("COD_EMPR"));
    TField *employee = selection.FieldByName(QStringLiteral("COD_EMPL"));
    TField *contract = selection.FieldByName(QStringLiteral("NRO_CONT"));
    Figures figures;
    for (auto _ : state) {
        // Without this a second iteration would add to the totals of the first and the check below
        // would fail.
        figures = Figures();
        const auto start = std::chrono::steady_clock::now();
        for (selection.First(); !selection.Eof(); selection.Next())
            sums.addRow(figures, company->AsInteger(), employee->AsFloat(), contract->AsString(), period);
        seconds()[key("walk", engine, tcp ? "tcp" : "in_process", period)] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["contracts"] = selection.RecordCount();
    // Five sums a contract: 50 seconds over 100,000 contracts are 50,000,000 microseconds over
    // 500,000 sums, or 100 each.
    state.counters["us_per_sum"] = seconds()[key("walk", engine, tcp ? "tcp" : "in_process", period)] * 1e6
                                   / (5.0 * selection.RecordCount());
    // Runs after the timed loop and over the walk's own connection, so in the TCP case the GROUP
    // BY also goes through the server.
    if (!(figures == groupByFigures(connection, period)))
        state.SkipWithError("the walk's totals differ from the GROUP BY's");
}

void groupBy(benchmark::State &state, Engine engine, int periodIndex)
{
    if (skipWithoutEngine(state, engine))
        return;
    const Period &period = periods[periodIndex];
    BenchDatabase &db = database(engine);
    SDCOMConnection connection;
    connection.ComputerName = db.inProcessName();
    logIn(connection, db);
    int contracts = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The time covers the statement, the transfer of its rows and the adding up on the client,
        // not the log-in.
        benchmark::DoNotOptimize(groupByFigures(connection, period, &contracts));
        // Each iteration overwrites the last, so of the three registered runs the third one enters
        // the ratios.
        seconds()[key("group_by", engine, "in_process", period)] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["contracts_with_rows"] = contracts;
}

// Whom the bare PostgreSQL statements log in as: the database's owner, whom no row policy
// stops, or the client reader with the demo user's companies, under the same row policies as
// the walk's statements.
enum class BareRole { Owner, Reader };

// The five sums of every contract as bare prepared statements of sqlite3 or libpq.
class BareSums
{
public:
    BareSums(const BenchDatabase &db, BareRole role) : m_engine(db.location().engine)
    {
        // The position here is the statement's number in sum(): 0 for the billed value, 1 for
        // amounts, 2 for quantities. On PostgreSQL it is also the prepared statement's name.
        const QStringList texts = {bareText(billedPieces, m_engine), bareText(prototypePieces("val_acum"), m_engine),
                                   bareText(prototypePieces("can_acum"), m_engine)};
        if (m_engine == Engine::SQLite) {
            sqlite3_open_v2(db.location().path.toUtf8().constData(), &m_sqlite, SQLITE_OPEN_READONLY, nullptr);
            for (const QString &text : texts) {
                sqlite3_stmt *statement = nullptr;
                sqlite3_prepare_v2(m_sqlite, text.toUtf8().constData(), -1, &statement, nullptr);
                m_statements.push_back(statement);
            }
            // SQLite has no roles, so the role is not looked at on this path.
            return;
        }
        const DatabaseLocation &location = db.location();
        QString info = QStringLiteral("host=%1 port=%2 dbname=%3 ").arg(location.host).arg(location.port).arg(location.databaseName);
        // The owner's string has no password, which leaves it to libpq's own sources or to a
        // server that asks for none. The reader's string sets its companies through a start-up
        // option, so they are in force before the first statement.
        if (role == BareRole::Owner)
            info += QStringLiteral("user=%1").arg(location.userName);
        else
            info += QStringLiteral("user=%1 password='%2' options='-c %3=1,2,3'")
                        .arg(location.clientReaderName(), DatabaseLocation::clientReaderPassword(),
                             QLatin1String(companiesSetting));
        m_pg = PQconnectdb(info.toUtf8().constData());
        // With no parameter types given, the server infers them from the comparisons in the text.
        // The result object must be freed even though nothing is read from it.
        for (int i = 0; i < texts.size(); ++i)
            PQclear(PQprepare(m_pg, QByteArray::number(i).constData(), texts[i].toUtf8().constData(), 0, nullptr));
    }
    ~BareSums()
    {
        // The statements go before the connection: sqlite3_close() refuses to close while any is
        // left unfinalized.
        for (sqlite3_stmt *statement : m_statements)
            sqlite3_finalize(statement);
        // One of the two handles is still null, and both calls accept null, so the engine need not
        // be asked.
        sqlite3_close(m_sqlite);
        PQfinish(m_pg);
    }

    void addRow(Figures &figures, const Contract &contract, const Period &period)
    {
        figures.billed += sum(0, contract, 10, period);
        figures.salaries += sum(1, contract, 20, period);
        // The three hour figures share one statement and differ only in the prototype bound to it.
        figures.ordinary += sum(2, contract, 30, period);
        figures.overtime += sum(2, contract, 40, period);
        figures.sunday += sum(2, contract, 50, period);
    }

private:
    double sum(int statement, const Contract &contract, int prototype, const Period &period)
    {
        // These must be named variables: SQLite and libpq get bare pointers into them, which have
        // to hold until the statement has run. Formatting the dates is part of each sum's measured
        // time.
        const QByteArray number = contract.number.toUtf8(), from = sqlDateTimeText(period.from).toUtf8(),
                         to = sqlDateTimeText(period.to).toUtf8();
        if (m_engine == Engine::SQLite) {
            sqlite3_stmt *s = m_statements[size_t(statement)];
            sqlite3_bind_int(s, 1, contract.company);
            sqlite3_bind_double(s, 2, contract.employee);
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. The pointer
            // dangles after this call returns, but the next call binds all six parameters again
            // before stepping.
            sqlite3_bind_text(s, 3, number.constData(), int(number.size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 4, prototype);
            sqlite3_bind_text(s, 5, from.constData(), int(from.size()), SQLITE_STATIC);
            sqlite3_bind_text(s, 6, to.constData(), int(to.size()), SQLITE_STATIC);
            sqlite3_step(s);
            // A SUM without GROUP BY gives one row even when nothing matches, with NULL in it,
            // which SQLite reads as 0. The value has to be taken before the reset, which discards
            // the row.
            const double value = sqlite3_column_double(s, 0);
            sqlite3_reset(s);
            return value;
        }
        // Everything is sent as text. Seventeen significant digits are enough to bring any double
        // back unchanged.
        const QByteArray company = QByteArray::number(contract.company),
                         employee = QByteArray::number(contract.employee, 'g', 17), proto = QByteArray::number(prototype);
        const char *values[] = {company.constData(), employee.constData(), number.constData(),
                                proto.constData(),   from.constData(),     to.constData()};
        PGresult *result = PQexecPrepared(m_pg, QByteArray::number(statement).constData(), 6, values, nullptr, nullptr, 0);
        // A contract without matching rows gives NULL, counted as 0 like on SQLite. The text
        // belongs to the result, so it is converted before PQclear().
        const double value = PQgetisnull(result, 0, 0) ? 0 : std::strtod(PQgetvalue(result, 0, 0), nullptr);
        PQclear(result);
        return value;
    }

    Engine m_engine;
    // Depending on the engine, either this or m_pg is set; the other stays null.
    sqlite3 *m_sqlite = nullptr;
    std::vector<sqlite3_stmt *> m_statements;
    PGconn *m_pg = nullptr;
};

void bare(benchmark::State &state, Engine engine, BareRole role, int periodIndex)
{
    if (skipWithoutEngine(state, engine))
        return;
    const Period &period = periods[periodIndex];
    BenchDatabase &db = database(engine);
    BareSums sums(db, role);
    Figures figures;
    for (auto _ : state) {
        figures = Figures();
        const auto start = std::chrono::steady_clock::now();
        // Goes over the contracts read from NM_CONTR when the database was set up, not over a
        // client selection, so no dataset navigation is in this time.
        for (const Contract &contract : db.contracts())
            sums.addRow(figures, contract, period);
        seconds()[key(role == BareRole::Owner ? "bare" : "bare_reader", engine, "in_process", period)] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Nothing else reads the totals, so this keeps the compiler from treating the work as
    // unneeded.
    benchmark::DoNotOptimize(figures);
}

void registerAll()
{
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string name = engine == Engine::SQLite ? "sqlite" : "postgres";
        // The count must match the entries of periods, which are passed on by index.
        for (int p = 0; p < 2; ++p) {
            const std::string period = periods[p].label;
            // Fixed iteration counts stop the library from repeating a long run to reach its
            // minimum time. These names carry no route, unlike the keys in seconds(), which say
            // in_process here too.
            benchmark::RegisterBenchmark(("group_by/" + name + "/" + period).c_str(), groupBy, engine, p)
                ->Unit(benchmark::kMillisecond)->Iterations(3);
            benchmark::RegisterBenchmark(("bare/" + name + "/" + period).c_str(), bare, engine, BareRole::Owner, p)
                ->Unit(benchmark::kMillisecond)->Iterations(1);
            if (engine == Engine::PostgreSQL)
                benchmark::RegisterBenchmark(("bare_reader/" + name + "/" + period).c_str(), bare, engine,
                                             BareRole::Reader, p)
                    ->Unit(benchmark::kMillisecond)->Iterations(1);
            benchmark::RegisterBenchmark(("walk/" + name + "/in_process/" + period).c_str(), walk, engine, false, p)
                ->Unit(benchmark::kMillisecond)->Iterations(1);
            benchmark::RegisterBenchmark(("walk/" + name + "/tcp/" + period).c_str(), walk, engine, true, p)
                ->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
}

void printRatios()
{
    const auto ratio = [](const std::string &a, const std::string &b) {
        const auto &taken = seconds();
        // Prints nothing when either time is missing, as after a filtered run, a skipped engine,
        // or bare_reader on SQLite, where it is not registered.
        if (!taken.count(a) || !taken.count(b) || taken.at(b) <= 0)
            return;
        std::printf("%-40s / %-36s = %5.2f\n", a.c_str(), b.c_str(), taken.at(a) / taken.at(b));
    };
    for (const char *engine : {"sqlite", "postgres"}) {
        for (const Period &period : periods) {
            const std::string tail = std::string(engine) + '/' ;
            const std::string in = "walk/" + tail + "in_process/" + period.label;
            const std::string tcp = "walk/" + tail + "tcp/" + period.label;
            const std::string group = "group_by/" + tail + "in_process/" + period.label;
            const std::string bareSums = "bare/" + tail + "in_process/" + period.label;
            const std::string readerSums = "bare_reader/" + tail + "in_process/" + period.label;
            ratio(in, group);
            ratio(bareSums, group);
            ratio(in, bareSums);
            ratio(in, readerSums);
            // What the trip through the server adds to the same walk: 2.00 would mean it doubles
            // the time.
            ratio(tcp, in);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own options out of the argument list, so whatever is left is reported as
    // unknown and ends the program before any database is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    // The servers stop and the databases go while Qt's drivers are still loaded.
    databases().clear();
    return 0;
}
