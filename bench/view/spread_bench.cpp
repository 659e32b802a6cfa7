// spread_bench [benchmark options]
//
// A turn in the two-page view against a single-page turn, with and without the pages read ahead
// (as the page state asks for the next page, or both pages of the next spread). G4 pages of
// 2550 x 3300 pixels at 300 dpi are written to a temporary folder; offscreen; the document
// window's client area is 1280 x 800, fit width. With read-ahead the reader's pause between two
// turns (the worker reading meanwhile) is left out of the timing.

#include "document_window.h"
#include "test_pages.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPages = 8;
std::vector<QString> g_pages;

struct ShownWindow {
    QWidget top;
    DocumentWindow *window = new DocumentWindow(&top);

    ShownWindow()
    {
        top.resize(1480, 1000);
        window->resize(1280 + 2 * window->frameWidth(), 800 + 2 * window->frameWidth());
        top.show();
        QApplication::processEvents();
    }
    ~ShownWindow() { window->SetPage(QString()); }
};

// The reader looks at the page while the worker reads the next one(s).
void Pause(benchmark::State &state)
{
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
}

void SinglePageTurn(benchmark::State &state, bool readAhead)
{
    ShownWindow shown;
    int n = 0;
    for (auto _ : state) {
        shown.window->SetPage(g_pages[static_cast<std::size_t>(n % kPages)]);
        shown.window->repaint(); // starts the read-ahead asked for below, as the first paint does
        n += 1;
        if (readAhead) {
            state.PauseTiming();
            shown.window->ReadAhead(g_pages[static_cast<std::size_t>(n % kPages)]);
            shown.window->repaint();
            state.ResumeTiming();
            Pause(state);
        }
    }
}
BENCHMARK_CAPTURE(SinglePageTurn, read, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SinglePageTurn, read_ahead, true)->Unit(benchmark::kMillisecond)->Iterations(40);

void SpreadTurn(benchmark::State &state, bool readAhead)
{
    ShownWindow shown;
    shown.window->SetTwoPages(true);
    int n = 0;
    for (auto _ : state) {
        shown.window->SetSpread(
            g_pages[static_cast<std::size_t>(n % kPages)], g_pages[static_cast<std::size_t>((n + 1) % kPages)], false);
        shown.window->repaint();
        n += 2;
        if (readAhead) {
            state.PauseTiming();
            shown.window->ReadAhead(g_pages[static_cast<std::size_t>(n % kPages)]);
            shown.window->ReadAheadPartner(g_pages[static_cast<std::size_t>((n + 1) % kPages)]);
            shown.window->repaint();
            state.ResumeTiming();
            Pause(state);
        }
    }
    if (shown.window->PartnerFileName().isEmpty())
        state.SkipWithError("no spread was shown");
}
BENCHMARK_CAPTURE(SpreadTurn, read, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpreadTurn, read_ahead, true)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path dir = std::filesystem::temp_directory_path()
        / ("scrib-spread-bench-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    for (int i = 0; i < kPages; ++i) {
        const std::string path = (dir / ("page" + std::to_string(i) + ".tif")).string();
        WriteTestPage(path);
        g_pages.push_back(QFile::decodeName(QByteArray::fromStdString(path)));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
