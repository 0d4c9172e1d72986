// The whole road of the DANE report on a 100,000-contract demo database, in-process SQLite: the
// module loaded through its entry points, every contract of company 1 selected on the parameter
// form, and the cost-centre and level reports requested there, to .xls and to PDF; against one
// GROUP BY query that gives the same table.
#include "tests/dane/reports/DaneUser.h"
#include "tests/dane/reports/GroupBySql.h"
#include "bench/support/PeakMemory.h"

#include "platform/rtl/Exceptions.h"
#include "suite/appserver/DatabaseLocation.h"
#include "suite/appserver/SqlConnection.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <memory>

namespace {

constexpr int demoContracts = 100000;

QString runServerCommand(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZORVAN_APPSERVER_PROGRAM), arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        throw Exception(QStringLiteral("zorvan-appserver %1 failed: %2")
                            .arg(arguments.join(u' '), QString::fromUtf8(process.readAllStandardError())));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The demo database ZORVAN_BENCH_SQLITE names ("init --demo --contracts 100000"), else a new one,
// and a session of the demo user ADMIN on it.
class DemoDatabase
{
public:
    DemoDatabase()
    {
        path = qEnvironmentVariable("ZORVAN_BENCH_SQLITE");
        if (path.isEmpty()) {
            path = m_folder.filePath(QStringLiteral("dane.sqlite"));
            runServerCommand({"init", "--db", path, "--demo", "--contracts", QString::number(demoContracts)});
        }
        token = runServerCommand({"session", "--db", path, "--user", "ADMIN"}).trimmed();
    }

    QTemporaryDir m_folder;
    QString path;
    QString token;
};

// The module as a host loads it, with the suite's settings in a folder of their own; it stays
// loaded until the application object goes.
class LoadedModule
{
public:
    explicit LoadedModule(const DemoDatabase &database)
    {
        qputenv("ZORVAN_SETTINGS_DIR", m_folder.filePath(QStringLiteral("settings")).toLocal8Bit());
        qputenv("ZORVAN_VERSION_DIR", m_folder.filePath(QStringLiteral("version")).toLocal8Bit());
        void *module = dlopen(ZORVAN_MODULE_FILE, RTLD_NOW | RTLD_GLOBAL);
        if (!module)
            throw Exception(QStringLiteral("Cannot load the module: %1").arg(QString::fromLocal8Bit(dlerror())));
        using Load = quintptr (*)(int32_t, const char16_t *, const char16_t *, const char16_t *, const char16_t *,
                                  const char16_t *, const char16_t *, const char16_t *, const char16_t *);
        const auto load = reinterpret_cast<Load>(dlsym(module, "ZulLoadDllW"));
        const auto unload = reinterpret_cast<void (*)()>(dlsym(module, "ZulUnLoadDll"));
        const QString server = QStringLiteral("sqlite:") + database.path;
        if (!load || !unload
            || load(0, u"DCOM", reinterpret_cast<const char16_t *>(database.token.utf16()),
                    reinterpret_cast<const char16_t *>(server.utf16()), u"ADMIN", nullptr, u"1ASSSSS", nullptr,
                    u"3.2;01/02/2013 10:00") == 0)
            throw Exception(QStringLiteral("The module did not load"));
        // Unloaded while the application object still exists.
        qAddPostRoutine(unload);
        DaneUser::selectAllContracts();
    }

    QTemporaryDir m_folder;
};

DemoDatabase &database()
{
    static DemoDatabase made;
    return made;
}

LoadedModule &module()
{
    static LoadedModule *const loaded = new LoadedModule(database());
    return *loaded;
}

enum Output { Pdf = 1, Xls = 2 };

// One request from the parameter form, timed from the button to the written file.
void BM_WholeRoad(benchmark::State &state, int reportKind, int levelIndex, Output output)
{
    LoadedModule &loaded = module();
    const QString file = loaded.m_folder.filePath(output == Pdf ? QStringLiteral("dane.pdf") : QStringLiteral("dane.xls"));
    DaneUser::fillParameters(reportKind, levelIndex);
    for (auto _ : state) {
        ScriptedDialogs dialogs;
        DaneUser::requestOutput(output, file, dialogs);
        if (dialogs.unscripted() != 0)
            state.SkipWithError("the request asked more than the save dialog and its message");
    }
    state.counters["file_kB"] = double(QFileInfo(file).size()) / 1024;
    state.counters["peak_rss_MB"] = peakMegabytes();
}

// The same table from one GROUP BY statement on the database.
void BM_GroupBy(benchmark::State &state, int level)
{
    SqlConnection sql(DatabaseLocation::parse(database().path), SqlConnection::Access::ReadWrite);
    qsizetype lines = 0;
    for (auto _ : state)
        lines = (level == 0 ? costCentreLines(sql) : levelLines(sql, level)).size();
    state.counters["lines"] = double(lines);
}

BENCHMARK_CAPTURE(BM_WholeRoad, CostCentreXls, 0, 0, Xls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeRoad, CostCentrePdf, 0, 0, Pdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_GroupBy, CostCentre, 0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeRoad, LevelXls, 1, 1, Xls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeRoad, LevelPdf, 1, 1, Pdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_GroupBy, Level2, 2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
