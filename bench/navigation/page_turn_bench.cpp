// page_turn_bench [benchmark options]
//
// An issue of 12 pages (G4 TIFF, 2550 x 3300 at 300 dpi, written to a temporary disc folder
// MAG_1995) read in the document window, client area 1280 x 800, fit width, scale to gray on,
// through the page state as the page-number field drives it: the drive holding the disc is
// found by its label (the machine's mount table and the disc folder), the path built, the page
// shown and painted. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// The turns report how their time splits: `turn` (the page state's turn, the page read and its
// display bitmap made) and `paint` (the window painted), in milliseconds a turn.

#include "cd_drive_list.h"
#include "document_window.h"
#include "page_state.h"
#include "test_pages.h"

#include "catalogue.h"
#include "database_directory.h"
#include "master_writer.h"
#include "memory_registry.h"
#include "page.h"
#include "system_volumes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 800;
constexpr int kPages = 12;
// How long the user looks at a page before turning it: the read-ahead has finished by then.
constexpr auto kReadingTime = std::chrono::milliseconds(80);

QTemporaryDir *g_dir = nullptr;

QString PagePath(int n)
{
    return QStringLiteral("%1/discs/MAG_1995/MAG/95/9503%2.TIF").arg(g_dir->path()).arg(n, 3, 10, QLatin1Char('0'));
}

void MakeArchive()
{
    QDir(g_dir->path()).mkpath(QStringLiteral("db"));
    QDir(g_dir->path()).mkpath(QStringLiteral("discs/MAG_1995/MAG/95"));
    MasterSpec spec;
    spec.shortName = "MAG";
    spec.title = "Monthly Antenna Gazette";
    spec.disks = { { 1995, "MAG_1995" } };
    spec.issues = { { 1995, 3, "MAG/95", { { kPages, 1, 0, "" } } } };
    const std::string db = (g_dir->path() + QStringLiteral("/db")).toStdString();
    WriteFileAtomically(db + "/MAG.DAT", BuildMasterFile(spec));
    SetDatabaseDirectory(db);
    Catalogue::Instance().Add("MAG.DAT").SetDiskPresent(1995, true);
    for (int n = 1; n <= kPages; ++n)
        WriteTestPage(PagePath(n).toStdString());
}

// The page view of the field, over a shown document window.
class WindowView final : public PageView {
public:
    explicit WindowView(bool readAhead)
        : m_readAhead(readAhead)
    {
        m_top.resize(kClientWidth + 200, kClientHeight + 200);
        m_window->resize(kClientWidth + 2 * m_window->frameWidth(), kClientHeight + 2 * m_window->frameWidth());
        m_top.show();
        QApplication::processEvents();
    }
    ~WindowView() override { m_window->SetPage(QString()); }

    void SetFieldText(const QString &text) override { m_field = text; }
    QString FieldText() const override { return m_field; }
    bool HasIssueLine() const override { return false; }
    void SetIssueLine(const QString &) override { }
    bool HasPane() const override { return true; }
    bool ShowPageFile(const QString &path) override
    {
        m_window->SetPage(path);
        return true;
    }
    void ReadAhead(const QString &path) override
    {
        if (m_readAhead)
            m_window->ReadAhead(path);
    }
    DocumentWindow *Window() const { return m_window; }

private:
    bool m_readAhead;
    QString m_field;
    QWidget m_top;
    DocumentWindow *m_window = new DocumentWindow(&m_top);
};

void ImagingPipeline(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        page p;
        p.Gray = true;
        p.Load(QFile::encodeName(PagePath(n++ % kPages + 1)).toStdString());
        std::int32_t width = 0;
        std::int32_t height = 0;
        p.ComputeDisplaySize(kClientWidth, kClientHeight, FitWidth, &width, &height);
        std::unique_ptr<PageDib> bitmap = p.MakeDisplayBitmap(width, -height, 0);
        benchmark::DoNotOptimize(bitmap->Bits());
    }
}
BENCHMARK(ImagingPipeline)->Unit(benchmark::kMillisecond);

// PgDn: the page state turns the page (drive search, path, SetPage) and the window paints.
// `wait`: the user reads each page first, so a page read ahead is ready.
void TurnPages(benchmark::State &state, bool readAhead, bool wait)
{
    MemoryRegistry registry;
    VolumeSources sources;
    sources.discFolderBases = { g_dir->path() + QStringLiteral("/discs") };
    const SystemVolumes discs(sources);
    BuildCdDriveList(registry, discs);
    WindowView view(readAhead);
    PageState pages(PageServices { registry, &discs, nullptr }, view);
    pages.ShowPageFile(PagePath(1));
    if (!pages.HasIssue()) {
        state.SkipWithError("the issue did not load");
        return;
    }
    double turnMs = 0;
    double paintMs = 0;
    for (auto _ : state) {
        if (!pages.CanGoForward() || wait) {
            state.PauseTiming();
            if (!pages.CanGoForward()) {
                pages.FirstPage();
                view.Window()->repaint(); // as on screen: the next page is read once this one is painted
            }
            if (wait)
                std::this_thread::sleep_for(kReadingTime);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        pages.NextPage();
        const auto t1 = std::chrono::steady_clock::now();
        view.Window()->repaint();
        const auto t2 = std::chrono::steady_clock::now();
        turnMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    state.counters["turn"] = benchmark::Counter(turnMs, benchmark::Counter::kAvgIterations);
    state.counters["paint"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    if (view.Window()->BitmapSize().isEmpty())
        state.SkipWithError("no page shown");
}

void NextPage(benchmark::State &state)
{
    TurnPages(state, false, false);
}
BENCHMARK(NextPage)->Unit(benchmark::kMillisecond);

void NextPageReadAhead(benchmark::State &state)
{
    TurnPages(state, true, true);
}
BENCHMARK(NextPageReadAhead)->Unit(benchmark::kMillisecond);

// PgDn held down: the next page is asked for while it is still being read ahead.
void NextPageReadAheadNoPause(benchmark::State &state)
{
    TurnPages(state, true, false);
}
BENCHMARK(NextPageReadAheadNoPause)->Unit(benchmark::kMillisecond);

// The part of a page turn that finds the disc: the label of each drive of the list.
void FindDisc(benchmark::State &state)
{
    MemoryRegistry registry;
    VolumeSources sources;
    sources.discFolderBases = { g_dir->path() + QStringLiteral("/discs") };
    const SystemVolumes discs(sources);
    BuildCdDriveList(registry, discs);
    for (auto _ : state)
        benchmark::DoNotOptimize(CdDrives().FindDriveWithLabel(QStringLiteral("MAG_1995"), discs));
}
BENCHMARK(FindDisc)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    MakeArchive();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Catalogue::Instance().Clear();
    return EXIT_SUCCESS;
}
