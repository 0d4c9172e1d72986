// Writing the 10,000-group report (about 360 pages) as .xls: the report engine's demo report,
// and pages shaped like the cost-centre layout in both modes (spreadsheet and with page bands).
//   build/bin/bench_xls
#include "tests/report/DemoReport.h"
#include "tests/xls/SamplePages.h"

#include "platform/report/xls/XlsExport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/support/PeakMemory.h"

namespace {

constexpr int groups = 10000;
constexpr int rowsPerGroup = 3;
// Applies to the sample pages alone; the demo report breaks its pages by its own layout.
constexpr int groupsPerPage = 25;

// Takes finished pages, so the loop times nothing but the writing. The file size is read after the
// loop, from the last file written, and before `dir` removes the folder on return.
void exportPages(benchmark::State &state, const ReportPages &pages)
{
    QTemporaryDir dir;
    XlsExport xls;
    xls.fileName = dir.filePath("bench.xls");
    for (auto _ : state)
        xls.exportPages(pages);
    state.counters["pages"] = double(pages.size());
    state.counters["file_KB"] = double(QFileInfo(xls.fileName).size()) / 1024;
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void demoReportExportOnly(benchmark::State &state)
{
    DemoReport demo(groups, rowsPerGroup);
    demo.report.PrepareReport();
    // `demo` stays alive until the export returns, so the pages passed by reference remain valid.
    exportPages(state, demo.report.PreparedPages());
}

// Goes through the report's own Export and prepares again in each iteration, so layout time is
// included here.
void demoReportPrepareAndExport(benchmark::State &state)
{
    DemoReport demo(groups, rowsPerGroup);
    QTemporaryDir dir;
    XlsExport xls;
    xls.fileName = dir.filePath("bench.xls");
    for (auto _ : state) {
        demo.report.PrepareReport();
        demo.report.Export(xls);
    }
    state.counters["pages"] = double(demo.report.PreparedPages().size());
}

void costCentreSpreadsheetMode(benchmark::State &state)
{
    // The pages are built before exportPages starts its loop, and the temporary lives until the
    // call ends.
    exportPages(state, samplePages(groups, groupsPerPage, false));
}

void costCentreWithPageBands(benchmark::State &state)
{
    exportPages(state, samplePages(groups, groupsPerPage, true));
}

} // namespace

// The runs that only write pages get five iterations, the one that also prepares the report three.
BENCHMARK(demoReportExportOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(demoReportPrepareAndExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(costCentreSpreadsheetMode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(costCentreWithPageBands)->Unit(benchmark::kMillisecond)->Iterations(5);
