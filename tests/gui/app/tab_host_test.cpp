// The tab host: measuring pages, making and destroying their windows on selection, a page that
// refuses to be left, the layout of a page, and the navigator pane's sizes and layout.

#include "shell_fixture.h"

#include "scrib_window.h"
#include "tab_child.h"
#include "tab_dialog.h"
#include "tab_window.h"

#include "document_window.h"
#include "resources.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {
// Drives TabWindow with three stub pages of known size, so that layout results can be computed by
// hand. A Host builds the window, wraps its FixedDialog pages a, b and c in TabChild objects and
// adds them in that order. The tests then select pages through the strip or through SelectPage and
// read back the geometry and the counters in the dialogs: created goes up when a page window is
// made, asked when the host wants to leave the page, and refuse makes that request fail. The last
// two tests build a TScribWindow with its real pages instead.
class FixedDialog : public TabDialog {
public:
    explicit FixedDialog(QSize size)
        : m_size(size)
    {
    }
    bool CanClose() override
    {
        ++asked;
        return !refuse;
    }
    int created = 0;
    int asked = 0;
    bool refuse = false;

protected:
    QWidget *MakeWindow(QWidget *parent) override
    {
        ++created;
        return new QWidget(parent);
    }
    QSize DesignSize(const QWidget *) const override { return m_size; }

private:
    QSize m_size;
};

// Members are destroyed in reverse order: the TabChild objects go first, then the window, then the
// dialogs the children point to. AddChild gets raw pointers, while ownership stays with the
// children vector.
struct Host {
    Host()
    {
        window.resize(500, 520);
        // The third argument is true for b alone, which makes it the stretched page.
        for (auto *d : { &a, &b, &c })
            children.push_back(std::make_unique<TabChild>(d, QStringLiteral("Tab"), d == &b));
        for (auto &child : children)
            window.AddChild(child.get());
    }
    FixedDialog a { QSize(300, 200) };
    FixedDialog b { QSize(250, 400) }; // stretched
    FixedDialog c { QSize(100, 100) };
    TabWindow window { nullptr, 41111 };
    std::vector<std::unique_ptr<TabChild>> children;
};
} // namespace

class TabHostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitScribResources(); }

    void aPageTallerThanTheHostScrollsAndTheFocusedControlComesIntoView()
    {
        Host h;
        h.window.resize(500, 520);
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        QWidget *page = h.a.Window();
        auto *last = new QLineEdit(page);
        last->setGeometry(10, 175, 100, 20); // at the foot of the 300 x 200 page
        last->show();
        // Hidden bars are found as well, so visibility has to be checked; isVisible() can be true
        // only once the window itself is shown.
        const auto bars = [&] {
            bool v = false;
            for (QScrollBar *b : h.window.findChildren<QScrollBar *>())
                v = v || (b->orientation() == Qt::Vertical && b->isVisible());
            return v;
        };
        QVERIFY(!bars());
        QVERIFY(page->mask().isEmpty());
        // Less room than the page: a vertical bar, the page from its top, clipped to the room.
        const int strip = h.window.Decoration().height();
        // Leaves about 120 pixels for a page 200 high. The line edit covers rows 175 to 194 of the
        // page, so it is out of sight until the page is scrolled.
        h.window.resize(500, strip + 120);
        QVERIFY(bars());
        const QRect room = h.window.DisplayRect();
        QCOMPARE(page->y(), room.top());
        QVERIFY(!page->mask().isEmpty());
        QVERIFY(page->mask().boundingRect().height() < page->height());
        // Keyboard focus needs an active window, and activation may arrive through the event loop;
        // hence the retrying check below.
        h.window.activateWindow();
        last->setFocus();
        QTRY_VERIFY(last->hasFocus());
        // DisplayRect() is in window coordinates, so the control's position is mapped from the
        // page to the window before the two are compared.
        const QRect at(last->mapTo(&h.window, QPoint(0, 0)), last->size());
        QVERIFY2(room.contains(at), "the focused control is in view");
        // Room enough again: placed as before, no bar, no mask.
        h.window.resize(500, 520);
        QVERIFY(!bars());
        QVERIFY(page->mask().isEmpty());
        QCOMPARE(page->y(), (h.window.DisplayRect().height() - 200) / 2 + h.window.DisplayRect().top());
    }

    void addingMeasuresEveryPageAndShowsOnlyTheFirst()
    {
        Host h;
        // The two maxima are taken separately and come from different pages: the width 300 from a,
        // the height 400 from b.
        QCOMPARE(h.window.MaxPageWidth(), 300);
        QCOMPARE(h.window.MaxPageHeight(), 400);
        QCOMPARE(h.window.CurrentIndex(), 0);
        QVERIFY(h.a.Window());
        QVERIFY(!h.b.Window());
        QVERIFY(!h.c.Window());
        QCOMPARE(h.a.created, 2); // measured, then made for showing
        QCOMPARE(h.b.created, 1);
        QCOMPARE(h.c.created, 1);
        QCOMPARE(h.window.IndexOf(h.children[2].get()), 2);
        QCOMPARE(h.window.IndexOf(nullptr), -1);
        QCOMPARE(h.window.ChildAt(-1), nullptr);
    }

    void clickingAnotherTabClosesTheOldPageAndMakesTheNew()
    {
        Host h;
        // Changing the strip's index emits its change signal as a click would, so this takes the
        // path on which a page may refuse.
        h.window.Strip()->setCurrentIndex(2);
        QCOMPARE(h.a.asked, 1);
        QVERIFY(!h.a.Window());
        QVERIFY(h.c.Window());
        QVERIFY(!h.c.Window()->isHidden());
        h.window.Strip()->setCurrentIndex(0);
        QVERIFY(!h.c.Window());
        // Three windows by now: one for measuring, one for the first showing and one for the
        // return, since leaving the page destroyed the earlier window.
        QCOMPARE(h.a.created, 3);
    }

    void aPageThatRefusesKeepsTheSelection()
    {
        Host h;
        h.a.refuse = true;
        QWidget *before = h.a.Window();
        h.window.Strip()->setCurrentIndex(1);
        QCOMPARE(h.window.CurrentIndex(), 0);
        QCOMPARE(h.window.CurrentChild(), h.children[0].get());
        // The same pointer shows that the refusing page kept its window instead of having it
        // destroyed and made again.
        QCOMPARE(h.a.Window(), before);
        QVERIFY(!h.b.Window());
    }

    void aProgrammaticSelectionAsksButMovesInAnyCase()
    {
        Host h;
        h.a.refuse = true;
        QCOMPARE(h.window.SelectPage(1), 0);
        QCOMPARE(h.a.asked, 1);
        QCOMPARE(h.window.CurrentIndex(), 1);
        QVERIFY(h.b.Window());
        // Because a refused, its window is kept and merely hidden while b becomes current. A page
        // that agrees to a click on another tab loses its window.
        QVERIFY(h.a.Window() && h.a.Window()->isHidden());
    }

    void selectChildOfTheCurrentOrAStrangerDoesNothing()
    {
        Host h;
        QWidget *before = h.a.Window();
        QVERIFY(h.window.SelectChild(h.children[0].get()));
        QCOMPARE(h.a.Window(), before);
        // Selecting the page that is already current succeeds without asking it for permission to
        // leave.
        QCOMPARE(h.a.asked, 0);
        TabChild stranger(nullptr, QStringLiteral("x"), false);
        QVERIFY(!h.window.SelectChild(&stranger));
        QCOMPARE(h.window.CurrentIndex(), 0);
    }

    void pagesAreCentredOrStretchedInTheDisplayArea()
    {
        Host h;
        const QRect d = h.window.DisplayRect();
        QCOMPARE(h.window.Strip()->FixedTabWidth(), d.width() / 3);
        QWidget *a = h.a.Window();
        QCOMPARE(a->geometry(), QRect((d.width() - 300) / 2 + d.left(), (d.height() - 200) / 2 + d.top(), 300, 200));
        h.window.SelectPage(1);
        QWidget *b = h.b.Window();
        // A stretched page keeps its design width and is centred across, but its height is that of
        // the area less 4 pixels at the top and 4 at the bottom: an area 480 high gives a page 472
        // high, not the design's 400.
        QCOMPARE(b->geometry(), QRect((d.width() - 250) / 2 + d.left(), d.top() + 4, 250, d.height() - 8));
        // A hidden widget gets its resize event only when it is shown, so the window must be up
        // before the resize below can trigger a layout.
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.window.resize(600, 700); // a size change lays the page out again
        const QRect d2 = h.window.DisplayRect();
        QCOMPARE(b->geometry(), QRect((d2.width() - 250) / 2 + d2.left(), d2.top() + 4, 250, d2.height() - 8));
    }

    void paneSizesFollowTheWidestAndTallestPage()
    {
        TestCatalogue catalogue;
        TScribWindow pane;
        TabWindow *tabs = pane.Tabs();
        QVERIFY(tabs->MaxPageWidth() > 0);
        QCOMPARE(pane.MinPaneWidth(), tabs->MaxPageWidth() + 100);
        QCOMPARE(pane.MinPaneHeight(), tabs->MaxPageHeight() + tabs->Decoration().height());
        QCOMPARE(pane.minimumSize(), QSize(pane.MinPaneWidth(), pane.MinPaneHeight()));
        // Browse is selected at start, its window made; the others have none.
        QCOMPARE(tabs->CurrentChild(), pane.BrowseTab());
        QVERIFY(pane.BrowseTab()->Dialog()->Window());
        QVERIFY(!pane.SearchTab()->Dialog()->Window());
        QVERIFY(!pane.ItemTab()->Dialog()->Window());
        QCOMPARE(tabs->Strip()->tabText(0), QStringLiteral("&Browse"));
        QCOMPARE(tabs->Strip()->tabText(1), QStringLiteral("&Search"));
        QCOMPARE(tabs->Strip()->tabText(2), QStringLiteral("&Item"));

        // resize() respects the minimum size, so the pane becomes 1000 x 600 only while its
        // minimum is no larger than that.
        pane.resize(1000, 600);
        // The pane is not shown, so no resize event has arrived and the layout is run by hand.
        pane.LayoutPane();
        const int x = tabs->MaxPageWidth() + tabs->Decoration().width();
        QCOMPARE(tabs->geometry(), QRect(0, 0, x, 600));
        // The document takes the width the tabs leave: with x at 400 it would start at 400 and be
        // 600 wide.
        QCOMPARE(pane.Document()->geometry(), QRect(x, 0, 1000 - x, 600));
    }

    void aNewResultSetWithoutResultsLeavesTheTabs()
    {
        TestCatalogue catalogue;
        TScribWindow pane;
        // No search has run in this test, so the notice finds no results to show and Browse stays
        // current.
        pane.Notify(1);
        QCOMPARE(pane.Tabs()->CurrentChild(), pane.BrowseTab());
    }
};

QTEST_MAIN(TabHostTest)
#include "tab_host_test.moc"
