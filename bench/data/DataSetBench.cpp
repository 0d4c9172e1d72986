// A client dataset of 100,000 contract-like rows by 37 columns from the in-memory provider:
// open, walk every row with AfterScroll and OnCalcFields bound, Locate on a text column.
// Memory figures are reported as counters: the rows' own bytes and the process's peak.

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/InMemoryProvider.h"
#include "platform/rtl/DateTime.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QHash>

#include <memory>
#include <random>
#include <vector>

namespace {

// The contract numbers run from C00000000 up to this count less one, and BM_LocateText builds its
// key from the last of them. A new value must keep that contract from falling on a null cell: at
// 100,000 the last row gives (99999 + 7) % 53 = 48, but 100,005 would give 0 and the search would
// fail.
constexpr int rowCount = 100000;

// One column of the test rows. The same table drives the packet's columns, the generated cells and
// the persistent fields, so these three stay in step.
struct ColumnSpec
{
    const char *name;
    TFieldType type;
    // Width in characters for ftFixedChar, which padded() fills exactly; 0 for the other types.
    int size;
};

// The contracts query's columns, and two more codes, as the server describes them.
const ColumnSpec columnSpecs[] = {
    {"ACT_USUA", ftFixedChar, 8}, {"ACT_HORA", ftDateTime, 0}, {"ACT_ESTA", ftFixedChar, 1},
    {"COD_EMPR", ftSmallint, 0},  {"COD_EMPL", ftFloat, 0},    {"NOM_EMPL", ftFixedChar, 25},
    {"APE_EMPL", ftFixedChar, 25}, {"NRO_CONT", ftFixedChar, 12}, {"TIP_CONT", ftFixedChar, 1},
    {"TIP_SALA", ftFixedChar, 1}, {"FEC_CONT", ftDateTime, 0}, {"FEC_INGR", ftDateTime, 0},
    {"FEC_VENC", ftDateTime, 0},  {"IND_SIND", ftFixedChar, 1}, {"COD_CARG", ftFixedChar, 6},
    {"COD_ESCA", ftFixedChar, 5}, {"COD_CENP", ftSmallint, 0}, {"COD_CCOS", ftSmallint, 0},
    {"COD_GPRO", ftSmallint, 0},  {"COD_TNOM", ftSmallint, 0}, {"COD_AREA", ftInteger, 0},
    {"COD_INTE", ftFixedChar, 6}, {"FOR_PAGO", ftFixedChar, 1}, {"SEX_EMPL", ftFixedChar, 1},
    {"FEC_NACI", ftDateTime, 0},  {"COD_ARBO", ftSmallint, 0}, {"RMT_NIVE", ftInteger, 0},
    {"COD_NIV1", ftInteger, 0},   {"COD_NIV2", ftInteger, 0},  {"COD_NIV3", ftInteger, 0},
    {"COD_NIV4", ftInteger, 0},   {"COD_NIV5", ftInteger, 0},  {"COD_NIV6", ftInteger, 0},
    {"COD_NIV7", ftInteger, 0},   {"IND_ACTI", ftFixedChar, 1}, {"COD_CIUD", ftInteger, 0},
    {"COD_CLIE", ftInteger, 0},
};
static_assert(std::size(columnSpecs) == 37);

// Reads one figure of the process from the Linux status file, in kB. It gives 0 when the file
// cannot be opened or has no such key, so the counters then show zero and the benchmark still
// runs.
long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For "VmRSS:", a tab and "5120 kB", cutting the key and trimming leaves "5120 kB", whose
    // first word is the number. Without the trim the first word would be the tab and convert to 0.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return 0;
}

// The last argument makes leftJustified cut longer text as well as fill shorter text, so the
// result has exactly `size` characters, as a fixed-width column holds.
QString padded(const QString &text, int size)
{
    return text.leftJustified(size, u' ', true);
}

// Columns with a meaning for the benchmarks are matched by name first; the rest get a random value
// by type.
Variant cellValue(const ColumnSpec &spec, int row, std::mt19937 &random)
{
    static const QStringList names = {"MARIA", "JOSE", "LUIS", "ANA", "CARLOS", "SANDRA", "JORGE", "DIANA"};
    static const QStringList surnames = {"GOMEZ", "RODRIGUEZ", "MARTINEZ", "LOPEZ", "GARCIA", "PEREZ", "SANCHEZ"};
    const QByteArray name(spec.name);
    // The row number in the name keeps the names distinct although there are eight first names.
    if (name == "NOM_EMPL")
        return padded(names[random() % names.size()] + QStringLiteral(" %1").arg(row), spec.size);
    if (name == "APE_EMPL")
        return padded(surnames[random() % surnames.size()] + u' ' + surnames[random() % surnames.size()], spec.size);
    if (name == "NRO_CONT")
        return padded(QStringLiteral("C%1").arg(row, 8, 10, QLatin1Char('0')), spec.size);
    // This must come before the switch: ftFloat has no case there and would end in the default, a
    // null.
    if (name == "COD_EMPL")
        return Variant(double(10000000 + row));
    switch (spec.type) {
    // Half the width plus one letter, then blanks: width 8 gives five letters and three blanks,
    // width 1 a single letter.
    case ftFixedChar: return padded(QString(QChar(char16_t(u'A' + random() % 26))).repeated(spec.size / 2 + 1), spec.size);
    // The range 0 to 299 matches the codes for which ContractsQuery holds a centre name.
    case ftSmallint: return Variant(int16_t(random() % 300));
    case ftInteger: return Variant(int32_t(random() % 100000));
    // Days stop at 28 so that each month, February included, gives a valid date.
    case ftDateTime: return Variant::fromDate(EncodeDate(1960 + random() % 60, 1 + random() % 12, 1 + random() % 28));
    default: return Variant::null();
    }
}

DataPacket makeContracts()
{
    QVector<ColumnDef> columns;
    for (const ColumnSpec &spec : columnSpecs)
        columns.append({QString::fromLatin1(spec.name), spec.type, spec.size});
    DataPacket packet(columns);
    packet.reserve(rowCount);
    // The fixed seed gives the same sequence on each run, so timings are compared over equal data.
    std::mt19937 random(2024);
    // One row buffer serves all the rows; the inner loop overwrites each cell, nulls included, so
    // nothing carries over from the row before.
    VariantList row(columns.size());
    for (int r = 0; r < rowCount; ++r) {
        // Nulls run diagonally through the table, one where row plus column is a multiple of 53:
        // row 0 has one in column 0, rows 1 to 16 have none, row 17 has one in column 36.
        for (int c = 0; c < columns.size(); ++c)
            row[c] = (r + c) % 53 == 0 ? Variant::null() : cellValue(columnSpecs[c], r, random);
        packet.appendRow(row);
    }
    return packet;
}

struct Contracts
{
    long rssBeforeKb = 0;
    long rssAfterKb = 0;
    DataPacket rows;
};

// Built on the first call and then shared by all the benchmarks, so the cost of generating the
// rows is paid once. Each benchmark makes its ContractsQuery, and with it this call, before its
// timed loop.
const Contracts &contracts()
{
    static const Contracts instance = [] {
        Contracts made;
        // The resident size is read right before and right after the rows are made, so the
        // difference is close to what they take in memory.
        made.rssBeforeKb = statusKilobytes("VmRSS:");
        made.rows = makeContracts();
        made.rssAfterKb = statusKilobytes("VmRSS:");
        return made;
    }();
    return instance;
}

// The contracts query as the data module declares it: persistent fields and the cost-centre name.
struct ContractsQuery
{
    ContractsQuery()
    {
        // The name must be the one given to SetProviderName below, since the dataset asks the
        // provider for its rows by it.
        provider.setRows(QStringLiteral("DtsPNmContr"), contracts().rows);
        query.SetRemoteServer(&provider);
        query.SetProviderName(QStringLiteral("DtsPNmContr"));
        for (const ColumnSpec &spec : columnSpecs) {
            // The fields have no owner component; the unique_ptr in `fields` deletes them.
            auto field = std::make_unique<TField>(nullptr, QStringLiteral("QryNmContr") + QLatin1String(spec.name),
                                                  spec.type == ftFixedChar ? ftString : spec.type, spec.size);
            field->SetFieldName(QString::fromLatin1(spec.name));
            field->SetFixedChar(spec.type == ftFixedChar);
            field->SetDataSet(&query);
            fields.push_back(std::move(field));
        }
        costName.SetFieldName(QStringLiteral("DtfNomCCos"));
        costName.SetFieldKind(fkCalculated);
        costName.SetDataSet(&query);
        // Covers each code that cellValue can draw for a smallint column.
        for (int code = 0; code < 300; ++code)
            centreNames.insert(code, QStringLiteral("CENTRO DE COSTO %1").arg(code));
    }

    // Call it before Open, so that the handlers see the first row too. The fields are looked up
    // once here, which keeps name searches out of the work done per row.
    void bindEvents()
    {
        TField *centre = query.FieldByName(QStringLiteral("COD_CCOS"));
        TField *employee = query.FieldByName(QStringLiteral("COD_EMPL"));
        TField *contract = query.FieldByName(QStringLiteral("NRO_CONT"));
        query.OnCalcFields = [this, centre](TDataSet *) {
            costName.SetAsString(centreNames.value(centre->AsInteger()));
        };
        // Reads a number, a text and the calculated name, as a form following the cursor would.
        query.AfterScroll = [this, employee, contract](TDataSet *) {
            sum += employee->AsFloat();
            characters += contract->AsString().size() + costName.AsString().size();
        };
    }

    // Members are destroyed from the last to the first: the fields go while the dataset still
    // exists, and the dataset goes before its provider.
    InMemoryProvider provider;
    TClientDataSet query{nullptr, QStringLiteral("QryNmContr")};
    std::vector<std::unique_ptr<TField>> fields;
    TStringField costName{nullptr, QStringLiteral("QryNmContrDtfNomCCos"), 100};
    QHash<int, QString> centreNames;
    double sum = 0;
    qint64 characters = 0;
};

// Units are decimal megabytes: bytes over 1e6, kB over 1e3. VmHWM is the peak of the whole
// process, so it also contains what benchmarks run earlier needed.
void addMemoryCounters(benchmark::State &state)
{
    const Contracts &made = contracts();
    state.counters["rows_MB"] = double(made.rows.memoryUsage()) / 1e6;
    state.counters["rows_rss_MB"] = double(made.rssAfterKb - made.rssBeforeKb) / 1e3;
    state.counters["peak_rss_MB"] = double(statusKilobytes("VmHWM:")) / 1e3;
}

void BM_Open(benchmark::State &state)
{
    ContractsQuery q;
    for (auto _ : state) {
        q.query.Open();
        benchmark::DoNotOptimize(q.query.RecordCount());
        q.query.Close();
    }
    addMemoryCounters(state);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// The provider hands over rows of its own each time (as one reading a database does), so the open
// pays for a full copy of the rows.
void BM_OpenFreshRows(benchmark::State &state)
{
    ContractsQuery q;
    q.provider.setHandler(QStringLiteral("DtsPNmContr"), [](const QString &, const TParams &) {
        DataPacket rows = contracts().rows;
        // Writing a cell back over itself leaves the data unchanged but makes this packet part
        // from the shared rows, which is where the full copy happens.
        rows.setValue(0, 0, rows.value(0, 0));
        return rows;
    });
    for (auto _ : state) {
        q.query.Open();
        benchmark::DoNotOptimize(q.query.RecordCount());
        q.query.Close();
    }
    addMemoryCounters(state);
}
BENCHMARK(BM_OpenFreshRows)->Unit(benchmark::kMillisecond);

void BM_OpenAndWalk(benchmark::State &state)
{
    ContractsQuery q;
    q.bindEvents();
    for (auto _ : state) {
        // The body is empty because the work per row happens in the events that Open and Next set
        // off.
        for (q.query.Open(); !q.query.Eof(); q.query.Next()) {
        }
        q.query.Close();
    }
    benchmark::DoNotOptimize(q.sum);
    // kIsRate divides by the elapsed time: four iterations make 400,000 rows over the time of all
    // four. The open is part of that time.
    state.counters["rows/s"] = benchmark::Counter(double(rowCount) * state.iterations(), benchmark::Counter::kIsRate);
    addMemoryCounters(state);
}
BENCHMARK(BM_OpenAndWalk)->Unit(benchmark::kMillisecond);

// The dataset is opened outside the loop, so the time is that of the search and the return to the
// first row.
void BM_LocateText(benchmark::State &state)
{
    ContractsQuery q;
    q.bindEvents();
    q.query.Open();
    const TLocateOptions options = state.range(0) ? TLocateOptions(loCaseInsensitive | loPartialKey) : TLocateOptions();
    // The lower-case "c00099999" can match the stored "C00099999" just when case is ignored, so
    // this run fails if that option has no effect.
    const QString key = state.range(0) ? QStringLiteral("c%1").arg(rowCount - 1, 8, 10, QLatin1Char('0'))
                                       : QStringLiteral("C%1").arg(rowCount - 1, 8, 10, QLatin1Char('0'));
    for (auto _ : state) {
        // Puts the cursor back, since the previous iteration left it on the row it found.
        q.query.First();
        if (!q.query.Locate(QStringLiteral("NRO_CONT"), Variant(key), options))
            state.SkipWithError("the last contract was not found");
    }
    state.SetLabel(state.range(0) ? "case-insensitive partial key, last row" : "exact key, last row");
}
BENCHMARK(BM_LocateText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
