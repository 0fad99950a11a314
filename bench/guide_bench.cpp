// Table guide cards of a 45-table, 90-round movement: the whole way to a PDF file (data file,
// layout, pages, painting) beside writing the data file alone.

#include "reports/guidegenerator.h"
#include "reports/paint/reportpainter.h"
#include "store/movementfile.h"
#include "store/settings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavrin;

namespace {

// A movement of 45 tables and 90 rounds, the same size as the other benchmarks use.
constexpr int kTables = 45;
constexpr int kRounds = 90;

struct Setting {
    Setting()
    {
        // The offscreen platform is set before the application is built, so the benchmark needs no
        // display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because QGuiApplication keeps referring to them for as long as
        // it lives.
        static int argc = 1;
        static char name[] = "guide_bench";
        static char *argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
        // The settings file lives in the temporary folder. The folder is the first member, so it
        // is constructed before this body runs and destroyed last, after everything that may write
        // into it.
        settings = std::make_unique<TSettings>(folder.filePath(QStringLiteral("settings.conf")).toStdString());
        TMovementRecord header;
        header.Name = "\"Large movement\"";
        header.Tables = kTables;
        header.Winners = 2;
        header.BrdPerSet = 2;
        header.Players = 2 * kTables;
        header.BrdSets = kRounds;
        movement = TMovementFile::CreateNew(std::string(), header);
        // Every table gets the same header texts. Only their presence matters to the data file.
        for (int table = 1; table <= kTables; ++table)
            movement->PutTableHeader({table, "\"N-S stay\"", "", "\"E-W go to table 2\"", ""});
        for (int round = 1; round <= kRounds; ++round) {
            movement->PutRound({round, 0});
            for (int table = 1; table <= kTables; ++table)
                movement->PutTable(
                    {round, table, table, kTables + (table + round) % kTables + 1, (table + round) % kRounds + 1, false});
        }
    }

    // The shipped table guide report of the source tree, as the print dialog's standard default.
    std::unique_ptr<TGuideGenerator> generator()
    {
        // The report definition is read from the source tree, and autoGenerate is switched on
        // before the generator is returned.
        auto made = std::make_unique<TGuideGenerator>(GuideVariant::PairsTable, "TableGuide",
                                                      folder.path().toStdString(), *settings, ReportMetrics());
        made->openReportFile(std::string(TAVRIN_SOURCE_DATA) + "/reports/Tableguide.rpt");
        made->settings().autoGenerate = true;
        return made;
    }

    QTemporaryDir folder;
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TMovementFile> movement;
};

Setting &Shared()
{
    // One application and one movement, built on the first call and shared by both rows. Only one
    // QGuiApplication may exist.
    static Setting setting;
    return setting;
}

void BM_DataFileAlone(benchmark::State &state)
{
    auto generator = Shared().generator();
    for (auto _ : state)
        benchmark::DoNotOptimize(generator->buildPipelineFile(*Shared().movement));
}
BENCHMARK(BM_DataFileAlone)->Unit(benchmark::kMillisecond);

void BM_TableGuidesToPdf(benchmark::State &state)
{
    auto generator = Shared().generator();
    const std::string pdf = Shared().folder.filePath(QStringLiteral("guides.pdf")).toStdString();
    std::size_t pages = 0;
    for (auto _ : state) {
        // Every iteration runs the whole path: data records, layout, pagination and a PDF written
        // over the same file.
        const std::vector<std::string> records = generator->buildPipelineFile(*Shared().movement);
        generator->buildLayout();
        const TPagedReport report = generator->paginate(records, {});
        WriteReportPdf(report, pdf, "Table guides", "Table guides report");
        pages = report.pages.size();
    }
    // pages holds the last iteration's count. pages/s multiplies it by the iterations, and kIsRate
    // divides by the elapsed time.
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableGuidesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
