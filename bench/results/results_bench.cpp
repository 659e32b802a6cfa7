// The results window over large result sets: a header click that sorts 100,000 and 1,000,000
// rows (from the click to the sorted rows painted), the window opening on a new result set
// (filled and sorted by Title), and scrolling through a million rows (each step from the scroll
// to the repainted rows, texts made only for the rows on screen).
//
// Usage: results_bench DIR [REPETITIONS]   (DIR as written by bench/search/make_data.sh: ten
// publications of 100,000 records; 100,000 rows are one publication's, 1,000,000 all ten)

#include "catalogue.h"
#include "current_results.h"
#include "memory_registry.h"
#include "prompt.h"
#include "rec_search.h"
#include "recording_prompt.h"
#include "result_list_model.h"
#include "result_list_sort.h"
#include "result_list_window.h"
#include "result_window.h"
#include "search_list_notify.h"
#include "shell_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
class BenchShell : public ShellServices {
public:
    Registry &Settings() override { return registry; }
    const Volumes *Drives() const override { return nullptr; }
    void SetStatusText(const QString &) override { }
    Prompt &Prompter() override { return prompt; }
    MemoryRegistry registry;
    RecordingPrompt prompt;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Ms(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Every record of `pubs`, as the Search tab's full year range finds them.
void SearchEverything(const std::vector<Publication *> &pubs)
{
    auto search = std::make_unique<RecSearch>();
    search->SetYear(1900);
    search->SetYearTo(2049);
    search->Run(nullptr, &pubs);
    SetCurrentSearch(std::move(search));
}

// The event loop's work after a step: the repaint of what changed.
void Settle(QWidget *w)
{
    w->repaint();
    QCoreApplication::processEvents();
}

void HeaderClicks(const char *label, const std::vector<Publication *> &pubs, int repetitions)
{
    SearchEverything(pubs);
    CurrentSortState() = {};
    QElapsedTimer open;
    open.start();
    NotifySearchList(NotifyCode::kNewResultSet); // no window yet: nothing sorts
    ResultWindow *window = ResultWindow::Open();
    ResultListWindow *list = window->List();
    Settle(window);
    const double openMs = Ms(open);
    std::printf(
        "%s: %d rows; window opened, filled and sorted by Title: %.0f ms\n", label, list->Model()->rowCount(), openMs);
    // Title, Year, Author Name, Call sign, Column, each clicked `repetitions` times (ascending and
    // descending alternate for the same column).
    for (int column : { 0, 2, 5, 6, 7 }) {
        std::vector<double> times;
        for (int i = 0; i < repetitions; ++i) {
            QElapsedTimer t;
            t.start();
            list->horizontalHeader()->sectionClicked(column);
            Settle(window);
            times.push_back(Ms(t));
        }
        // The same sort without the window: the Reclist sort alone.
        std::vector<double> alone;
        for (int i = 0; i < repetitions; ++i) {
            CurrentSortState() = SortAfterHeaderClick(CurrentSortState(), column);
            QElapsedTimer t;
            t.start();
            SortCurrentResults();
            alone.push_back(Ms(t));
        }
        std::printf("  click %-12s median %7.1f ms  max %7.1f ms   (sort alone median %7.1f ms)\n",
            list->model()->headerData(column, Qt::Horizontal).toString().toLatin1().constData(), Median(times),
            *std::max_element(times.begin(), times.end()), Median(alone));
    }
    ResultWindow::CloseOpen();
}

void Scrolling(const std::vector<Publication *> &pubs)
{
    SearchEverything(pubs);
    CurrentSortState() = {};
    ResultWindow *window = ResultWindow::Open();
    window->resize(900, 700);
    ResultListWindow *list = window->List();
    Settle(window);
    QScrollBar *bar = list->verticalScrollBar();
    // 400 jumps spread over the whole range, then 400 pages down from the middle.
    std::vector<double> jumps, pages;
    for (int i = 0; i <= 400; ++i) {
        QElapsedTimer t;
        t.start();
        bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * ((i * 37) % 401) / 400));
        Settle(list->viewport());
        jumps.push_back(Ms(t));
    }
    bar->setValue(bar->maximum() / 2);
    for (int i = 0; i < 400; ++i) {
        QElapsedTimer t;
        t.start();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        Settle(list->viewport());
        pages.push_back(Ms(t));
    }
    std::printf("scrolling %d rows (%d on screen): jump median %.2f ms max %.2f ms; page down median %.2f ms "
                "max %.2f ms\n",
        list->Model()->rowCount(), bar->pageStep(), Median(jumps), *std::max_element(jumps.begin(), jumps.end()),
        Median(pages), *std::max_element(pages.begin(), pages.end()));
    QElapsedTimer copy;
    copy.start();
    list->Copy();
    std::printf("copy of %d rows to the clipboard: %.0f ms\n", list->Model()->rowCount(), Ms(copy));
    ResultWindow::CloseOpen();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: results_bench DIR [REPETITIONS]\n");
        return 2;
    }
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (OpenCatalogue(std::string(argv[1]) + "/db") == 0) {
        std::fprintf(stderr, "no benchmark archive in %s\n", argv[1]);
        return 1;
    }
    BenchShell shell;
    ScopedShell scoped(shell);
    ScopedAppPrompt prompt(shell.prompt);
    std::vector<Publication *> all;
    for (auto &pub : Catalogue::Instance()) {
        pub->Enabled = true;
        all.push_back(pub.get());
    }
    HeaderClicks("one publication", { all.front() }, repetitions);
    HeaderClicks("all publications", all, repetitions);
    Scrolling(all);
    ClearCurrentResults();
    return 0;
}
