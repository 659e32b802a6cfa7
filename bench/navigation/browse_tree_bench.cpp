// browse_tree_bench [benchmark options]
//
// The Browse tree of a large catalogue: 20 publications, each with a disc for every year from
// 1900 to 2049 marked present and 12 issues a year (36,000 issues). Times the tree as plain data
// (BuildBrowseTree, contents already read) and the whole rebuild of the Browse page's tree
// widget from the catalogue (BrowseDialog::Build: the data, then the model reset of its tree view).

#include "browse_dialog.h"
#include "browse_tree.h"

#include "catalogue.h"
#include "database_directory.h"
#include "master_writer.h"
#include "publication.h"

#include "browse_tree_model.h"
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kPublications = 20;

void MakeCatalogue(const QString &dir)
{
    SetDatabaseDirectory(dir.toStdString());
    for (int p = 0; p < kPublications; ++p) {
        MasterSpec spec;
        spec.shortName = "P" + std::to_string(p);
        spec.title = "Publication " + std::to_string(p);
        for (int year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
            spec.disks.push_back({ year, spec.shortName + "_" + std::to_string(year) });
            for (int month = 1; month <= 12; ++month)
                spec.issues.push_back({ year, month, "D", { { 8, 1, 0, "" } } });
        }
        const std::string file = spec.shortName + ".DAT";
        WriteFileAtomically(dir.toStdString() + "/" + file, BuildMasterFile(spec));
        Publication &pub = Catalogue::Instance().Add(file);
        for (int year = Publication::kFirstYear; year <= Publication::kLastYear; ++year)
            pub.SetDiskPresent(year, true); // reads the contents once
    }
}

void BrowseTreeData(benchmark::State &state)
{
    std::size_t issues = 0;
    for (auto _ : state) {
        const BrowseTree tree = BuildCatalogueBrowseTree();
        issues = 0;
        for (const auto &pub : tree.publications)
            for (const auto &year : pub.years)
                issues += year.issues.size();
        benchmark::DoNotOptimize(issues);
    }
    if (issues != std::size_t(kPublications) * 150 * 12)
        state.SkipWithError("unexpected tree");
}
BENCHMARK(BrowseTreeData)->Unit(benchmark::kMillisecond);

void BrowsePageBuild(benchmark::State &state)
{
    QWidget host;
    BrowseDialog dialog;
    dialog.Create(&host);
    for (auto _ : state)
        dialog.Build();
    if (!dialog.Tree() || dialog.Model()->rowCount() != kPublications)
        state.SkipWithError("unexpected tree");
}
BENCHMARK(BrowsePageBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    MakeCatalogue(dir.path());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Catalogue::Instance().Clear();
    return EXIT_SUCCESS;
}
