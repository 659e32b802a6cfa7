// The full-range search from the Search tab against the same search in process.
//
// In process: BuildSearchQuery of the year text 1900-2049 (every record), Run over the enabled
// publications without a progress object, a fresh Reclist and its sort by Title, ascending.
// From the tab: the program's own frame (TScribApp, status bar and all) with the Search tab in
// front and 1900-2049 in its Year field; a click on Search runs the whole step ("Found %d"
// every 10 results, the main window disabled and enabled, the new current search, code 1, then
// command 3003: the results window opens, or refills, and shows the set sorted by Title). The
// time is taken when the click has returned (the delivery is synchronous) and again once the
// events it left behind (repaints) are handled.
//
// Usage: search_tab_bench DIR [REPETITIONS]   (DIR as written by bench/search/make_data.sh)

#include "current_results.h"
#include "dialog_units.h"
#include "message_field.h"
#include "rec_search.h"
#include "reclist.h"
#include "resources.h"
#include "result_list_model.h"
#include "result_list_window.h"
#include "result_sort.h"
#include "result_window.h"
#include "scrib_app.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"
#include "search_list_notify.h"
#include "search_query.h"
#include "tab_child.h"
#include "tab_dialog.h"

#include "catalogue.h"
#include "memory_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr char kFullRange[] = "1900-2049";

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// In process: the search and the sort a results list makes of it.
double SearchAndSortInProcess(std::int32_t &count)
{
    QElapsedTimer t;
    t.start();
    SearchFormInput input;
    input.yearText = kFullRange;
    const std::unique_ptr<RecSearch> query = BuildSearchQuery(input);
    const std::vector<Publication *> pubs = EnabledPublications();
    count = query->Run(nullptr, &pubs, false);
    Reclist order(count);
    SortReclist(*query, order, ResultSortState {});
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    InitScribResources();
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_tab_bench DIR [REPETITIONS]\n");
        return 1;
    }
    const std::string dir = argv[1];
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (OpenCatalogue(dir + "/db") == 0) {
        std::fprintf(stderr, "no archive in %s/db\n", dir.c_str());
        return 1;
    }

    MemoryRegistry registry;
    TScribApp app(registry);
    TSDIDecFrame *frame = app.InitMainWindow();
    frame->resize(1200, 800);
    frame->show();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    TScribWindow *pane = app.Pane();
    // A search with results brings the Item tab to the front: the Search tab is chosen again
    // (Alt+S) before each click, and shows the saved Year text.
    const auto searchButton = [pane]() -> QPushButton * {
        pane->SelectChild(pane->SearchTab());
        QWidget *page = pane->SearchTab()->Dialog()->Window();
        return qobject_cast<QPushButton *>(FindControl(page, 113));
    };
    QPushButton *first = searchButton();
    auto *year = qobject_cast<QLineEdit *>(FindControl(pane->SearchTab()->Dialog()->Window(), 107));
    if (!year || !first) {
        std::fprintf(stderr, "no Search tab\n");
        return 1;
    }
    year->setText(QString::fromLatin1(kFullRange));

    std::vector<double> inProcess, tabDelivered, tabPainted;
    std::int32_t count = 0;
    // One of each first: file pages and the worker pool warm.
    SearchAndSortInProcess(count);
    searchButton()->click();
    for (int r = 0; r < reps; ++r) {
        inProcess.push_back(SearchAndSortInProcess(count));
        QPushButton *search = searchButton();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        search->click();
        tabDelivered.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
        tabPainted.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    const std::int32_t tabCount = CurrentSearch() ? CurrentSearch()->ResultCount() : -1;
    const ResultWindow *window = ResultWindow::Find();
    const int rows = window ? window->List()->Model()->rowCount() : -1;
    std::printf("platform %s, %d results (tab: %d, rows in the results window %d), median of %d\n",
        qPrintable(QGuiApplication::platformName()), count, tabCount, rows, reps);
    std::printf("in process, search + sort by Title:        %8.1f ms\n", Median(inProcess));
    std::printf("Search tab, click to sorted set delivered: %8.1f ms (%.2fx)\n", Median(tabDelivered),
        Median(tabDelivered) / Median(inProcess));
    std::printf("Search tab, click to events handled:       %8.1f ms (%.2fx)\n", Median(tabPainted),
        Median(tabPainted) / Median(inProcess));
    std::printf("status bar: %s\n", qPrintable(app.StatusField() ? app.StatusField()->text() : QString()));
    ResultWindow::CloseOpen();
    ClearCurrentResults();
    return tabCount == count && rows == count ? 0 : 1;
}
