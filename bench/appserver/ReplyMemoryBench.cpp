// The application server's memory for one large reply: a fresh zorvan-appserver on a small demo
// database, its reply limit raised, is asked over TCP for one large value and for many rows of
// about the same size, through the provider that runs the client's SQL. Each case reports the
// server's peak resident memory during the request, less what it held before, over the size of
// the reply as it came over the wire. On SQLite, and on PostgreSQL when ZORVAN_TEST_PG is set.
#include "platform/rtl/Exceptions.h"
#include "suite/appserver/AccountStore.h"
#include "tests/appserver/ServerProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int replyTimeoutMs = 300000;
constexpr quint32 largestReply = 1u << 30;

struct Case
{
    const char *name;
    Engine engine;
    QString sql;
};

// A million rows of a number and a 190-character text made from it: a table of the ten digits
// joined with itself six times.
QString manyRows(Engine engine)
{
    QStringList digits;
    for (int digit = 0; digit < 10; ++digit)
        digits << QStringLiteral("SELECT %1 AS x").arg(digit);
    const QString table = u'(' + digits.join(QStringLiteral(" UNION ALL ")) + u')';
    QStringList tables;
    QStringList number;
    for (int place = 0; place < 6; ++place) {
        const QString alias = QChar(u'a' + place);
        tables << table + u' ' + alias;
        number << QStringLiteral("%1.x * %2").arg(alias).arg(qint64(std::pow(10, place)));
    }
    const QString n = u'(' + number.join(QStringLiteral(" + ")) + u')';
    // Joined rather than arg()ed: "%01" would be taken for a placeholder.
    const QString text = engine == Engine::SQLite ? QStringLiteral("printf('%0190d', ") + n + u')'
                                                  : QStringLiteral("lpad(") + n + QStringLiteral("::text, 190, '0')");
    return QStringLiteral("SELECT %1 AS N, %2 AS T FROM %3").arg(n, text, tables.join(QStringLiteral(", ")));
}

// About 200 MB each: one value, or many rows.
const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"sqlite/one_blob", Engine::SQLite, QStringLiteral("SELECT zeroblob(200000000) AS B")},
        {"sqlite/many_rows", Engine::SQLite, manyRows(Engine::SQLite)},
        {"postgres/one_text", Engine::PostgreSQL, QStringLiteral("SELECT repeat('x', 200000000) AS T")},
        {"postgres/one_bytea", Engine::PostgreSQL,
         QStringLiteral("SELECT convert_to(repeat('x', 200000000), 'UTF8') AS B")},
        {"postgres/many_rows", Engine::PostgreSQL, manyRows(Engine::PostgreSQL)},
    };
    return all;
}

// A figure of /proc/PID/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("cannot read the server's status"));
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    throw Exception(QStringLiteral("no %1 in the server's status").arg(QLatin1String(field)));
}

// From here on the peak is measured from what the process holds now.
void resetPeak(qint64 pid)
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        throw Exception(QStringLiteral("cannot reset the server's peak memory"));
}

QByteArray recordsRequest(const QString &sql)
{
    return Wire::encodeRecords(QStringLiteral("DtsPTemporal"), sql, TParams());
}

// Peak memory of one request on a fresh server, as counters and a printed line.
void measure(benchmark::State &state, const Case &which)
{
    TestDatabase database(which.engine, 1);
    AccountStore(database.admin()).setSetting(Setting::replyLimitMegabytes, QStringLiteral("1024"));
    ServerProcess server(database, 4);
    FrameSocket socket = FrameSocket::connectTo(QStringLiteral("127.0.0.1"), server.port(), 10000);
    if (!logInRaw(socket, QStringLiteral("ADMIN"), database.tokenOf(QStringLiteral("ADMIN"))))
        throw Exception(QStringLiteral("the log-in was refused"));
    // A small reply first, so that the session's connection and statements are made.
    if (!exchange(socket, recordsRequest(QStringLiteral("SELECT 1 AS N"))).ok)
        throw Exception(QStringLiteral("the first statement failed"));
    for (auto _ : state) {
        const qint64 before = statusBytes(server.pid(), "VmRSS");
        resetPeak(server.pid());
        QByteArrayView body;
        if (!socket.write(recordsRequest(which.sql), replyTimeoutMs)
            || socket.readReply(largestReply, replyTimeoutMs, replyTimeoutMs, body) != FrameSocket::Status::Ok)
            throw Exception(QStringLiteral("no reply"));
        const qint64 peak = statusBytes(server.pid(), "VmHWM");
        const Wire::Reply reply = Wire::decodeReply(body);
        if (!reply.ok)
            throw Exception(reply.errorMessage);
        state.counters["reply_MB"] = double(body.size()) / 1e6;
        state.counters["rows"] = reply.packet.rowCount();
        state.counters["server_before_MB"] = double(before) / 1e6;
        state.counters["server_peak_MB"] = double(peak) / 1e6;
        state.counters["peak_growth_per_reply"] = double(peak - before) / double(body.size());
        std::printf("%-20s reply %7.1f MB, server peak %7.1f MB (+%7.1f MB) = %.2f x the reply\n", which.name,
                    double(body.size()) / 1e6, double(peak) / 1e6, double(peak - before) / 1e6,
                    double(peak - before) / double(body.size()));
    }
}

void replyMemory(benchmark::State &state, const Case &which)
{
    try {
        measure(state, which);
    } catch (const Exception &error) {
        state.SkipWithError(error.message().toStdString().c_str());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Case &which : cases()) {
        if (TestDatabase::available(which.engine))
            benchmark::RegisterBenchmark(which.name, replyMemory, which)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
