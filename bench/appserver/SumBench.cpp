// The per-contract sum as the module asks for it, through the client dataset and the connection,
// on a 100,000-contract demo database: in-process and over TCP, on SQLite and (when
// ZORVAN_TEST_PG names a server) PostgreSQL; and, as the bound to compare with, one GROUP BY
// that computes the five figures of every contract at once.
#include "platform/data/ClientDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "suite/appserver/AccountStore.h"
#include "suite/appserver/DemoData.h"
#include "suite/mendrel/SDCOMConnection.h"
#include "tests/appserver/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

// Times one sum per call over a rotating list of contracts, and separately the single statement
// that covers all of them. The benchmarks are registered statically by the macros near the end,
// and each run fetches its engine's database from databases(), which builds it with a running
// server on first use. SumClient holds a logged-in connection and one dataset that is closed and
// reopened for each sum, and keeps every duration so that a median can be reported beside the
// library's average. main() runs the benchmarks and then destroys the databases while the
// application object still exists.
constexpr int demoContracts = 100000;

// One fixed text with six named parameters, set again for each sum. The doubled blanks have no
// effect on the result.
const QString sumText = QStringLiteral(
    " select sum(a.val_acum) as val_acum  from nm_acumu a, nm_proto b  where a.cod_empr = b.cod_empr "
    "   and a.cod_conc = b.cod_conc   and a.cod_empr = :codempr    and a.cod_empl = :codempl  "
    "  and a.nro_cont = :nrocont    and b.cod_prot = :codprot    and a.fec_acum >=:fecinic  "
    "  and a.fec_acum <=:fecfina  ");

// The dates appear in both halves but are set once by name. Each inner row fills one of the five
// sums and leaves 0 in the others: prototype 40 with can_acum 3 counts as 3 under hoex alone.
const QString groupByText = QStringLiteral(
    "SELECT cod_empr, cod_empl, nro_cont, SUM(fact) AS fact, SUM(sueldo) AS sueldo, SUM(hoor) AS hoor,"
    " SUM(hoex) AS hoex, SUM(hodo) AS hodo FROM ("
    " SELECT a.cod_empr, a.cod_empl, a.nro_cont, a.val_acum AS fact, 0 AS sueldo, 0 AS hoor, 0 AS hoex, 0 AS hodo"
    " FROM NM_FASOP a, nm_proto b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc AND b.cod_prot = 10"
    " AND a.fec_proc >= :fecinic AND a.fec_proc <= :fecfina"
    " UNION ALL"
    " SELECT a.cod_empr, a.cod_empl, a.nro_cont, 0,"
    " CASE WHEN b.cod_prot = 20 THEN a.val_acum ELSE 0 END, CASE WHEN b.cod_prot = 30 THEN a.can_acum ELSE 0 END,"
    " CASE WHEN b.cod_prot = 40 THEN a.can_acum ELSE 0 END, CASE WHEN b.cod_prot = 50 THEN a.can_acum ELSE 0 END"
    " FROM nm_acumu a, nm_proto b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc"
    " AND b.cod_prot IN (20, 30, 40, 50) AND a.fec_acum >= :fecinic AND a.fec_acum <= :fecfina"
    ") t GROUP BY cod_empr, cod_empl, nro_cont");

struct Contract
{
    // Filled by position from the SELECT in loadContracts(), so the order of the fields must
    // follow its columns.
    int company;
    double employee;
    QString number;
};

// One demo database with its token, some contracts to ask for, and a TCP server on it.
class BenchDatabase
{
public:
    explicit BenchDatabase(Engine engine)
    {
        const QString reused = qEnvironmentVariable("ZORVAN_BENCH_SQLITE");
        // A reused file skips generation but still needs a fresh session for ADMIN, and its own
        // contract count replaces demoContracts.
        if (engine == Engine::SQLite && !reused.isEmpty()) {
            // A demo database made earlier ("init --demo --contracts 100000"), for repeated runs.
            m_location.path = reused;
            SqlConnection admin(m_location, SqlConnection::Access::ReadWrite);
            m_token = AccountStore(admin).createSession(QStringLiteral("ADMIN"));
            loadContracts(admin);
            startServer();
            return;
        }
        if (engine == Engine::SQLite) {
            m_location.path = m_folder.filePath(QStringLiteral("bench.sqlite"));
        } else {
            m_location = TestDatabase::postgresBase();
            // The random suffix lets several runs share one PostgreSQL server. The statement goes
            // through the base database because the new one does not exist yet.
            m_location.databaseName = QStringLiteral("zb_%1").arg(QRandomGenerator::system()->generate(), 0, 16);
            SqlConnection(TestDatabase::postgresBase(), SqlConnection::Access::ReadWrite)
                .execute(QStringLiteral("CREATE DATABASE %1").arg(m_location.databaseName));
        }
        SqlConnection admin(m_location, SqlConnection::Access::Create);
        createTables(admin);
        m_token = generateDemoData(admin, {demoContracts, 1}).first().token;
        // Made after the rows, so that the bulk insert does not update them each time.
        createIndexes(admin);
        loadContracts(admin);
        // Comes last, so the server opens a database that already has its tables, rows and
        // indexes. It starts even if only in-process benchmarks are run.
        startServer();
    }
    ~BenchDatabase()
    {
        // The server is killed outright rather than asked to stop, so it may leave sessions open
        // on PostgreSQL. FORCE in the DROP below ends those, which would otherwise make it fail.
        m_server.kill();
        m_server.waitForFinished(5000);
        if (m_location.engine == Engine::PostgreSQL) {
            SqlConnection(TestDatabase::postgresBase(), SqlConnection::Access::ReadWrite)
                .execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_location.databaseName));
        }
    }

    QString inProcessName() const
    {
        // The same text serves as ComputerName for the in-process route and as the server's --db
        // argument, so both routes reach the same database.
        if (m_location.engine == Engine::SQLite)
            return QStringLiteral("sqlite:") + m_location.path;
        return QStringLiteral("postgresql://%1@%2:%3/%4")
            .arg(m_location.userName, m_location.host)
            .arg(m_location.port)
            .arg(m_location.databaseName);
    }
    QString tcpName() const { return m_tcpName; }
    const QString &token() const { return m_token; }
    const QVector<Contract> &contracts() const { return m_contracts; }

private:
    void loadContracts(SqlConnection &admin)
    {
        QSqlQuery &rows = admin.run(QStringLiteral("SELECT COD_EMPR, COD_EMPL, NRO_CONT FROM NM_CONTR"));
        while (rows.next())
            m_contracts.append({rows.value(0).toInt(), rows.value(1).toDouble(), rows.value(2).toString()});
        // Ends the read on the connection's shared query once the contracts are copied out.
        rows.finish();
    }

    void startServer()
    {
        m_server.setProgram(QStringLiteral(ZORVAN_APPSERVER_PROGRAM));
        // The system picks the port. The server's first output line tells which, and the part
        // after its last colon is kept.
        m_server.setArguments({"serve", "--listen", "127.0.0.1:0", "--db", inProcessName()});
        m_server.start();
        if (!m_server.waitForReadyRead(30000))
            throw Exception(QStringLiteral("the server did not start"));
        m_tcpName = QStringLiteral("127.0.0.1:") + QString::fromUtf8(m_server.readLine()).trimmed().section(u':', -1);
    }

    // Outlives the server process, being declared before it, so the folder is deleted last.
    QTemporaryDir m_folder;
    DatabaseLocation m_location;
    QString m_token;
    QVector<Contract> m_contracts;
    QProcess m_server;
    QString m_tcpName;
};

std::map<Engine, std::unique_ptr<BenchDatabase>> &databases()
{
    static std::map<Engine, std::unique_ptr<BenchDatabase>> made;
    return made;
}

BenchDatabase &database(Engine engine)
{
    // An entry is filled when its engine is first asked for; a constructor that throws leaves it
    // empty for another try.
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
    // 1 stands for a refused log-in, with the message in the third argument.
    if (connection.AppServer().call(QStringLiteral("ProgramLogin"), args).toInt() == 1)
        throw Exception(args[2].toString());
}

enum class Route { InProcess, Tcp };

// A client dataset on its own connection asking for the sum of one contract at a time, timed.
class SumClient
{
public:
    SumClient(const BenchDatabase &db, Route route)
    {
        m_connection.ComputerName = route == Route::InProcess ? db.inProcessName() : db.tcpName();
        logIn(m_connection, db);
        m_scratch.SetRemoteServer(&m_connection);
        m_scratch.SetProviderName(QStringLiteral("DtsPTemporal"));
        // Room for 1,048,576 durations, so that the vector does not have to grow and copy itself
        // inside the benchmark's loop.
        m_micros.reserve(1 << 20);
    }

    void sumFor(const Contract &contract)
    {
        // The clock covers the whole round: closing, setting the text and six parameters, opening
        // and reading the sum. Setting the text only once would leave out part of what is
        // measured.
        const auto start = std::chrono::steady_clock::now();
        m_scratch.Close();
        m_scratch.SetCommandText(sumText);
        m_scratch.ParamByName(QStringLiteral("codempr")).SetValue(int32_t(contract.company));
        m_scratch.ParamByName(QStringLiteral("codempl")).SetValue(contract.employee);
        m_scratch.ParamByName(QStringLiteral("nrocont")).SetValue(contract.number);
        // Prototype and period are fixed, so between calls only the contract changes.
        m_scratch.ParamByName(QStringLiteral("codprot")).SetValue(int16_t(20));
        m_scratch.ParamByName(QStringLiteral("fecinic")).SetValue(Variant::fromDate(EncodeDate(2024, 3, 1)));
        m_scratch.ParamByName(QStringLiteral("fecfina")).SetValue(Variant::fromDate(EncodeDate(2024, 3, 15)));
        m_scratch.Open();
        // The SUM has no GROUP BY, so there is one row to read even for a contract without
        // history. Adding it to a total gives the value a use.
        m_total += m_scratch.Fields()[0]->AsFloat();
        m_micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }

    double medianMicros()
    {
        benchmark::DoNotOptimize(m_total);
        // Puts just the middle element in its place, which is cheaper than sorting, and reorders
        // m_micros in doing so. With an even count it is the upper of the two middle values: 4, 1,
        // 3, 2 gives 3. At least one sumFor() must have run before.
        std::nth_element(m_micros.begin(), m_micros.begin() + m_micros.size() / 2, m_micros.end());
        return m_micros[m_micros.size() / 2];
    }

private:
    // Declared before the dataset that points to it, so it is destroyed after it.
    SDCOMConnection m_connection;
    TClientDataSet m_scratch;
    std::vector<double> m_micros;
    double m_total = 0;
};

bool skipWithoutEngine(benchmark::State &state, Engine engine)
{
    // Tested before database() is called, so no PostgreSQL database is attempted without a server.
    // The caller must return on true.
    if (engine == Engine::PostgreSQL && qEnvironmentVariableIsEmpty("ZORVAN_TEST_PG")) {
        state.SkipWithError("ZORVAN_TEST_PG is not set");
        return true;
    }
    return false;
}

void sum(benchmark::State &state, Engine engine, Route route)
{
    if (skipWithoutEngine(state, engine))
        return;
    BenchDatabase &db = database(engine);
    SumClient client(db, route);
    qsizetype next = 0;
    // Moves to another contract on each call and wraps round: with 100,000 contracts, call 100,001
    // asks for the first again. The list must not be empty, as its size is the divisor.
    for (auto _ : state)
        client.sumFor(db.contracts()[next++ % db.contracts().size()]);
    // The library may call this function several times while it looks for an iteration count. Each
    // call has its own client, so the median covers that call alone.
    state.counters["median_us"] = client.medianMicros();
}

void groupBy(benchmark::State &state, Engine engine)
{
    if (skipWithoutEngine(state, engine))
        return;
    BenchDatabase &db = database(engine);
    SDCOMConnection connection;
    connection.ComputerName = db.inProcessName();
    logIn(connection, db);
    TClientDataSet all;
    all.SetRemoteServer(&connection);
    all.SetProviderName(QStringLiteral("DtsPTemporal"));
    // Text and dates are set once, outside the loop, unlike in SumClient, so the loop times just
    // closing, running and fetching.
    all.SetCommandText(groupByText);
    all.ParamByName(QStringLiteral("fecinic")).SetValue(Variant::fromDate(EncodeDate(2024, 3, 1)));
    all.ParamByName(QStringLiteral("fecfina")).SetValue(Variant::fromDate(EncodeDate(2024, 3, 15)));
    for (auto _ : state) {
        // Without closing first, Open() would find the dataset already open and the statement
        // would not run again.
        all.Close();
        all.Open();
        benchmark::DoNotOptimize(all.RecordCount());
    }
    // Counts contracts with at least one matching row in the period, which can be fewer than the
    // database holds.
    state.counters["contracts"] = all.RecordCount();
}

// The macros register these before main() starts, whether or not PostgreSQL is configured;
// skipWithoutEngine() decides when they run. The minimum of two seconds lets the library choose
// the number of iterations.
BENCHMARK_CAPTURE(sum, sqlite_in_process, Engine::SQLite, Route::InProcess)->MinTime(2.0);
BENCHMARK_CAPTURE(sum, sqlite_tcp, Engine::SQLite, Route::Tcp)->MinTime(2.0);
BENCHMARK_CAPTURE(groupBy, sqlite_every_contract, Engine::SQLite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(sum, postgres_in_process, Engine::PostgreSQL, Route::InProcess)->MinTime(2.0);
BENCHMARK_CAPTURE(sum, postgres_tcp, Engine::PostgreSQL, Route::Tcp)->MinTime(2.0);
BENCHMARK_CAPTURE(groupBy, postgres_every_contract, Engine::PostgreSQL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Strips the options the library knows, so that anything left over is reported and stops the
    // program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The servers stop and the databases go while Qt's drivers are still loaded.
    databases().clear();
    return 0;
}
