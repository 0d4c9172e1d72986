// Preparing and writing a report of 10,000 groups (about 360 pages), as the DANE layouts do:
// one line per group, a page header with a logo, a page footer.
//   build/bin/bench_report
#include "tests/report/DemoReport.h"

#include "platform/report/PdfExport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/support/PeakMemory.h"

namespace {

constexpr int groups = 10000;
constexpr int rowsPerGroup = 3;

// Times the whole job, layout and writing together; each iteration writes the same file again, and
// the folder goes with `dir` at the end.
void prepareAndExportPdf(benchmark::State &state)
{
    DemoReport demo(groups, rowsPerGroup);
    QTemporaryDir dir;
    PdfExport pdf;
    pdf.fileName = dir.filePath("bench.pdf");
    for (auto _ : state) {
        demo.report.PrepareReport();
        demo.report.Export(pdf);
    }
    state.counters["pages"] = double(demo.report.PreparedPages().size());
    state.counters["peak_rss_MB"] = peakMegabytes();
}

// The layout alone. Set beside exportOnly, it shows which half of the combined time a change has
// moved.
void prepareOnly(benchmark::State &state)
{
    DemoReport demo(groups, rowsPerGroup);
    for (auto _ : state)
        demo.report.PrepareReport();
    state.counters["pages"] = double(demo.report.PreparedPages().size());
}

void exportOnly(benchmark::State &state)
{
    DemoReport demo(groups, rowsPerGroup);
    // Prepared once before the loop, so each iteration writes the same finished pages and no
    // layout time is counted.
    demo.report.PrepareReport();
    QTemporaryDir dir;
    PdfExport pdf;
    pdf.fileName = dir.filePath("bench.pdf");
    for (auto _ : state)
        demo.report.Export(pdf);
    state.counters["pages"] = double(demo.report.PreparedPages().size());
}

} // namespace

// The fixed count stops the library from choosing its own number of repetitions for runs this
// long.
BENCHMARK(prepareAndExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(prepareOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(exportOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
