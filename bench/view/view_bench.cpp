// view_bench [PAGEFILE] [benchmark options]
//
// Without PAGEFILE a G4 page of 2550 x 3300 pixels at 300 dpi is written to a temporary folder.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the document window's
// client area is 1280 x 800.

#include "document_window.h"
#include "test_pages.h"
#include "thumbnail_maker.h"

#include "page.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 800;

std::string g_pageFile;

// A container with the document window as its child, so that resizing it is synchronous.
struct ShownWindow {
    QWidget top;
    DocumentWindow *window = new DocumentWindow(&top);

    ShownWindow()
    {
        top.resize(kClientWidth + 200, kClientHeight + 200);
        window->resize(kClientWidth + 2 * window->frameWidth(), kClientHeight + 2 * window->frameWidth());
        top.show();
        QApplication::processEvents();
    }
    ~ShownWindow() { window->SetPage(QString()); }
};

void ImagingPipeline(benchmark::State &state)
{
    for (auto _ : state) {
        page p;
        p.Gray = true;
        p.Load(g_pageFile);
        std::int32_t width = 0;
        std::int32_t height = 0;
        p.ComputeDisplaySize(kClientWidth, kClientHeight, FitWidth, &width, &height);
        std::unique_ptr<PageDib> bitmap = p.MakeDisplayBitmap(width, -height, 0);
        benchmark::DoNotOptimize(bitmap->Bits());
    }
}
BENCHMARK(ImagingPipeline)->Unit(benchmark::kMillisecond);

void SetPageToFirstPaint(benchmark::State &state)
{
    ShownWindow shown;
    const QString path = QFile::decodeName(QByteArray::fromStdString(g_pageFile));
    for (auto _ : state) {
        state.PauseTiming();
        shown.window->SetPage(QString());
        state.ResumeTiming();
        shown.window->SetPage(path);
        shown.window->repaint();
    }
    if (shown.window->BitmapSize().isEmpty())
        state.SkipWithError("the page did not load");
}
BENCHMARK(SetPageToFirstPaint)->Unit(benchmark::kMillisecond);

void Repaint(benchmark::State &state)
{
    ShownWindow shown;
    shown.window->SetPage(QFile::decodeName(QByteArray::fromStdString(g_pageFile)));
    for (auto _ : state)
        shown.window->repaint();
}
BENCHMARK(Repaint)->Unit(benchmark::kMillisecond);

// Fit width: every width change makes a new bitmap from the gray image, then paints it.
void ResizeRepaint(benchmark::State &state)
{
    ShownWindow shown;
    shown.window->SetPage(QFile::decodeName(QByteArray::fromStdString(g_pageFile)));
    const int frame = 2 * shown.window->frameWidth();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        shown.window->resize(kClientWidth - (narrow ? 40 : 0) + frame, kClientHeight + frame);
        shown.window->repaint();
    }
}
BENCHMARK(ResizeRepaint)->Unit(benchmark::kMillisecond);

void ZoomStepRepaint(benchmark::State &state)
{
    ShownWindow shown;
    shown.window->SetPage(QFile::decodeName(QByteArray::fromStdString(g_pageFile)));
    bool in = false;
    for (auto _ : state) {
        in = !in;
        if (in)
            shown.window->ZoomIn();
        else
            shown.window->ZoomOut();
        shown.window->repaint();
    }
}
BENCHMARK(ZoomStepRepaint)->Unit(benchmark::kMillisecond);

void SendWheel(DocumentWindow *window, QPoint at, QPoint angle, Qt::KeyboardModifiers mods)
{
    QWheelEvent event(
        QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &event);
}

// Actual size (one bitmap pixel per image pixel): one wheel notch down or up, then the repaint.
void WheelScrollStep(benchmark::State &state)
{
    ShownWindow shown;
    shown.window->SetFitMode(ActualSize);
    shown.window->SetPage(QFile::decodeName(QByteArray::fromStdString(g_pageFile)));
    const QPoint at = shown.window->PageRect().center();
    SendWheel(shown.window, at, QPoint(0, -1200), Qt::NoModifier); // away from the top
    bool down = false;
    for (auto _ : state) {
        down = !down;
        SendWheel(shown.window, at, QPoint(0, down ? -120 : 120), Qt::NoModifier);
        shown.window->repaint();
    }
    if (shown.window->ScrollOffset().y() == 0)
        state.SkipWithError("the page did not scroll");
}
BENCHMARK(WheelScrollStep)->Unit(benchmark::kMillisecond);

// Actual size: the arrow keys, a line each, then the repaint.
void KeyScrollStep(benchmark::State &state)
{
    ShownWindow shown;
    shown.window->SetFitMode(ActualSize);
    shown.window->SetPage(QFile::decodeName(QByteArray::fromStdString(g_pageFile)));
    bool down = false;
    for (auto _ : state) {
        down = !down;
        QKeyEvent key(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(shown.window, &key);
        shown.window->repaint();
    }
}
BENCHMARK(KeyScrollStep)->Unit(benchmark::kMillisecond);

// Ctrl+wheel in and out alternately about a point off the centre, the gray image made once.
void WheelZoomStep(benchmark::State &state)
{
    ShownWindow shown;
    shown.window->SetPage(QFile::decodeName(QByteArray::fromStdString(g_pageFile)));
    const QPoint at = shown.window->PageRect().topLeft() + QPoint(300, 200);
    bool in = false;
    for (auto _ : state) {
        in = !in;
        SendWheel(shown.window, at, QPoint(0, in ? 120 : -120), Qt::ControlModifier);
        shown.window->repaint();
    }
}
BENCHMARK(WheelZoomStep)->Unit(benchmark::kMillisecond);

// Thumbnails (64 pixels wide) of a 100-page issue on the worker, from start to the last one.
void ThumbnailsOfAnIssue(benchmark::State &state)
{
    const std::vector<std::string> paths(100, g_pageFile);
    std::atomic<int> made { 0 };
    ThumbnailMaker maker(64, [&](std::uint64_t, std::int32_t, Thumbnail) { ++made; });
    for (auto _ : state) {
        maker.Start(paths, 50);
        maker.WaitIdle();
    }
    if (made.load() != 100 * static_cast<int>(state.iterations()))
        state.SkipWithError("not every thumbnail was made");
}
BENCHMARK(ThumbnailsOfAnIssue)->Unit(benchmark::kMillisecond)->Iterations(3);

// A page turn (another page file shown and painted) while the worker makes thumbnails; compare
// with PageTurn alone.
void PageTurn(benchmark::State &state, bool withThumbnails)
{
    ShownWindow shown;
    const QString a = QFile::decodeName(QByteArray::fromStdString(g_pageFile));
    const QString b = QFile::decodeName(QByteArray::fromStdString(g_pageFile + ".copy.tif"));
    std::filesystem::copy_file(g_pageFile, g_pageFile + ".copy.tif", std::filesystem::copy_options::overwrite_existing);
    ThumbnailMaker maker(64, {});
    const std::vector<std::string> paths(100000, g_pageFile);
    if (withThumbnails)
        maker.Start(paths, 0);
    bool other = false;
    for (auto _ : state) {
        other = !other;
        shown.window->SetPage(other ? b : a);
        shown.window->repaint();
    }
    maker.Cancel();
    std::filesystem::remove(g_pageFile + ".copy.tif");
}
BENCHMARK_CAPTURE(PageTurn, alone, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTurn, with_thumbnails, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::filesystem::path made;
    if (argc > 1 && argv[1][0] != '-') {
        g_pageFile = argv[1];
    } else {
        made = std::filesystem::temp_directory_path()
            / ("scrib-view-bench-" + std::to_string(QCoreApplication::applicationPid()));
        std::filesystem::create_directories(made);
        g_pageFile = (made / "page.tif").string();
        WriteTestPage(g_pageFile);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!made.empty())
        std::filesystem::remove_all(made);
    return EXIT_SUCCESS;
}
