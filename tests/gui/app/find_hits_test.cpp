// Find Next and Find Previous (F3, Shift+F3) in the main window over a small archive with a
// page-text index made by the index writer: a result found by text opens at its hit page with
// every hit word marked and the first current; the keys step word by word and page by page
// through the hits of that issue only, wrapping round at its ends with a note in the status bar,
// beeping when the only hit comes back; the commands are enabled only while there are hits. In
// two-page view both pages of the spread are marked, a step onto the facing page (or a click on
// it) makes it current with the marks of both pages kept, and the strip marks both thumbnails.

#include "archive_app_fixture.h"
#include "scrib_app.h"
#include "sdi_dec_frame.h"

#include "atomic_file.h"
#include "browse_tree.h"
#include "command_ids.h"
#include "current_results.h"
#include "database_directory.h"
#include "document_window.h"
#include "main_menu.h"
#include "memory_registry.h"
#include "message_field.h"
#include "page.h"
#include "page_text_index.h"
#include "publication.h"
#include "rec_search.h"
#include "recording_prompt.h"
#include "resources.h"
#include "scrib_window.h"
#include "search_list_notify.h"
#include "thumbnail_strip.h"
#include "view_command.h"
#include "words_file.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>

namespace {
constexpr int kPageWidth = 300;
constexpr int kPageHeight = 400;

StoredPage Page(int month, int ordinal, const std::string &text)
{
    return WordsDownThePage(month, ordinal, kPageWidth, kPageHeight, text);
}
} // namespace

class FindHitsTest : public QObject, private ArchiveAppFixture {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitScribResources();
        QVERIFY(WriteDiscs(kPageWidth, kPageHeight));
    }

    void init()
    {
        // March: two hits on page 3, one each on 5 and 7; pages 4 and 5 (a spread) have "antenna";
        // April: one.
        StartApp(EightPageMagSpec(),
            { Page(3, 3, "balun winding balun"), Page(3, 4, "antenna only"), Page(3, 5, "one balun antenna"),
                Page(3, 7, "the balun"), Page(4, 3, "balun") })
            ->show();
        BrowseRequest() = {};
    }

    void cleanup() { TearDownProgram(); }

    void f3StepsThroughTheHitsOfTheIssueAndWraps()
    {
        QVERIFY(!Enabled(Cmd::FindNext));
        SearchText("baluns");
        QVERIFY(MakeResultCurrent(0)); // Yagi beam, at its best page: 3
        QCOMPARE(Shown(), QString("9503003.TIF"));
        QCOMPARE(Document()->Marks().boxes.size(), 2u);
        QCOMPARE(Document()->Marks().current, std::optional<std::size_t>(0));
        QCOMPARE(Document()->Marks().imageWidth, kPageWidth);
        QVERIFY(Enabled(Cmd::FindNext));
        QVERIFY(Enabled(Cmd::FindPrevious));
        QCOMPARE(m_app->Menu()->Action(Cmd::FindNext)->text(), QString("Find Ne&xt\tF3"));

        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            const char *shown;
            std::size_t marks;
            std::optional<std::size_t> current;
            const char *status;
        };
        const Step steps[] = {
            { Qt::Key_F3, {}, "9503003.TIF", 2, 1, "Hit 2 of 4 in this issue" },
            { Qt::Key_F3, {}, "9503005.TIF", 1, 0, "Hit 3 of 4 in this issue" },
            { Qt::Key_F3, {}, "9503007.TIF", 1, 0, "Hit 4 of 4 in this issue" }, // the next article's page
            { Qt::Key_F3, {}, "9503003.TIF", 2, 0, "Hit 1 of 4 in this issue: past the last, back to the first" },
            { Qt::Key_F3, Qt::ShiftModifier, "9503007.TIF", 1, 0,
                "Hit 4 of 4 in this issue: before the first, back to the last" },
            { Qt::Key_F3, Qt::ShiftModifier, "9503005.TIF", 1, 0, "Hit 3 of 4 in this issue" },
            { Qt::Key_F3, Qt::ShiftModifier, "9503003.TIF", 2, 1, "Hit 2 of 4 in this issue" },
            // A page turned by hand: no marks there; F3 goes on from it.
            { Qt::Key_PageDown, {}, "9503004.TIF", 0, std::nullopt, "Hit 2 of 4 in this issue" },
            { Qt::Key_F3, {}, "9503005.TIF", 1, 0, "Hit 3 of 4 in this issue" },
            { Qt::Key_PageDown, {}, "9503006.TIF", 0, std::nullopt, "Hit 3 of 4 in this issue" },
            { Qt::Key_F3, Qt::ShiftModifier, "9503005.TIF", 1, 0, "Hit 3 of 4 in this issue" },
        };
        for (const Step &s : steps) {
            QTest::keyClick(m_app->Pane(), s.key, s.mods);
            const QString where = QStringLiteral("step %1").arg(&s - steps);
            QVERIFY2(Shown() == QLatin1String(s.shown), qPrintable(where + ", shown " + Shown()));
            QVERIFY2(Document()->Marks().boxes.size() == s.marks, qPrintable(where));
            QVERIFY2(Document()->Marks().current == s.current, qPrintable(where));
            QCOMPARE(m_app->StatusField()->Message(), QString::fromLatin1(s.status));
            if (s.current)
                QVERIFY(QRectF(Document()->PageRect()).contains(Document()->MarkRectAt(*s.current)));
        }
        QVERIFY(m_prompt.Beeps().empty());
        QVERIFY(m_prompt.Requests().empty());
    }

    void theOnlyHitOfAnIssueBeepsAndOtherIssuesOrSearchesHaveNoMarks()
    {
        SearchText("balun");
        QVERIFY(MakeResultCurrent(2)); // Dipole notes, April page 3: the issue's only hit
        QCOMPARE(Shown(), QString("9504003.TIF"));
        QCOMPARE(Document()->Marks().boxes.size(), 1u);
        QTest::keyClick(m_app->Pane(), Qt::Key_F3);
        QCOMPARE(Shown(), QString("9504003.TIF"));
        QCOMPARE(m_app->StatusField()->Message(), QString("Hit 1 of 1 in this issue"));
        QCOMPARE(m_prompt.Beeps().size(), 1u);

        // Browsing another issue while the result stays current: its pages are not the hit's.
        BrowseRequest() = browse_id { m_mag, 1995, 3 };
        NotifySearchList(NotifyCode::kBrowseRequest);
        QCOMPARE(Shown(), QString("9503001.TIF"));
        QTest::keyClick(m_app->Pane(), Qt::Key_PageDown, Qt::ControlModifier);
        QVERIFY(Document()->Marks().boxes.empty());
        QVERIFY(!Enabled(Cmd::FindNext));
        QTest::keyClick(m_app->Pane(), Qt::Key_F3);
        QCOMPARE(Shown(), QString("9503008.TIF"));

        // A catalogue search: no marks on the same pages.
        std::unique_ptr<RecSearch> search = TestCatalogue::SearchEveryPublication();
        SetCurrentSearch(std::move(search));
        NotifySearchList(NotifyCode::kNewResultSet);
        QVERIFY(MakeResultCurrent(0));
        QVERIFY(Document()->Marks().boxes.empty());
        QVERIFY(!Enabled(Cmd::FindPrevious));
    }

    void inTwoPagesBothPagesAreMarkedAndF3StepsOntoTheFacingPage()
    {
        m_app->ChooseCommand(Cmd::TwoPages);
        m_app->ChooseCommand(Cmd::Thumbnails);
        QVERIFY(Document()->TwoPages());
        ThumbnailStrip *strip = m_app->Pane()->Thumbnails();
        QVERIFY(strip->isVisible());
        SearchText("antenna");
        QVERIFY(MakeResultCurrent(0)); // Yagi beam at page 4, page 5 facing it
        QCOMPARE(Shown(), QString("9503004.TIF"));
        QCOMPARE(QFileInfo(Document()->PartnerFileName()).fileName(), QString("9503005.TIF"));
        const auto selectedRows = [&] {
            std::vector<int> rows;
            for (int i = 0; i < strip->count(); ++i)
                if (strip->item(i)->isSelected())
                    rows.push_back(i);
            return rows;
        };
        struct Expect {
            const char *shown;
            const char *status;
        };
        // The mark of each page lies on that page, where its word is.
        const auto check = [&](const Expect &e) {
            QCOMPARE(Shown(), QString::fromLatin1(e.shown));
            QCOMPARE(Document()->Marks().boxes.size(), 1u);
            QCOMPARE(Document()->Marks().current, std::optional<std::size_t>(0));
            QCOMPARE(Document()->PartnerMarks().boxes.size(), 1u);
            QCOMPARE(Document()->PartnerMarks().current, std::optional<std::size_t>());
            const QRectF current = Document()->CurrentPageArea();
            QVERIFY(current.contains(Document()->MarkRectAt(0)));
            const QRectF partner = Document()->MarkRectAt(0, true);
            QVERIFY(!partner.isEmpty());
            QVERIFY(!partner.intersects(current));
            // "antenna" is the first word of page 4 and the third of page 5.
            const auto top = [&](const QRectF &mark, bool onFour) {
                const double y = (onFour ? 40.0 : 160.0) / kPageHeight * current.height();
                return std::abs(mark.top() - current.top() - y) <= 1;
            };
            const bool fourShown = Shown() == QLatin1String("9503004.TIF");
            QVERIFY(top(Document()->MarkRectAt(0), fourShown));
            QVERIFY(top(partner, !fourShown));
            const int row = QString::fromLatin1(e.shown).mid(5, 2).toInt() - 1;
            QCOMPARE(strip->currentRow(), row);
            QCOMPARE(selectedRows(), (std::vector<int> { 3, 4 }));
            if (*e.status)
                QCOMPARE(m_app->StatusField()->Message(), QString::fromLatin1(e.status));
        };
        check({ "9503004.TIF", "" });
        // Stepping within the spread exchanges the pages already read: page 4's stays in memory.
        const page *four = CurrentPage.get();
        QTest::keyClick(m_app->Pane(), Qt::Key_F3);
        check({ "9503005.TIF", "Hit 2 of 2 in this issue" });
        QVERIFY(CurrentPage.get() != four);
        QTest::keyClick(m_app->Pane(), Qt::Key_F3, Qt::ShiftModifier);
        check({ "9503004.TIF", "Hit 1 of 2 in this issue" });
        QCOMPARE(CurrentPage.get(), four);
        // A click on the facing page makes it current; its marks stay.
        const QPoint facing = Document()->MarkRectAt(0, true).center().toPoint();
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, QPointF(facing), QPointF(Document()->mapToGlobal(facing)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(Document(), &event);
        }
        check({ "9503005.TIF", "" });

        // One page again: the facing page's marks and thumbnail mark go.
        m_app->ChooseCommand(Cmd::TwoPages);
        QVERIFY(Document()->PartnerMarks().boxes.empty());
        QCOMPARE(Document()->Marks().boxes.size(), 1u);
        QCOMPARE(selectedRows(), (std::vector<int> { 4 }));
        m_app->ChooseCommand(Cmd::Thumbnails);
        QVERIFY(m_prompt.Requests().empty());
    }

    void aDamagedIndexGivesNoMarksAndNoError()
    {
        SearchText("balun");
        WriteFileAtomically(PageTextIndexPath(m_catalogue->Path().toStdString(), "MAG.DAT"), "SCRIBPTX damaged");
        QVERIFY(MakeResultCurrent(1)); // Quad loops, March page 7
        QCOMPARE(Shown(), QString("9503007.TIF"));
        QVERIFY(Document()->Marks().boxes.empty());
        QVERIFY(!Enabled(Cmd::FindNext));
        QVERIFY(m_prompt.Requests().empty());
    }
};

QTEST_MAIN(FindHitsTest)
#include "find_hits_test.moc"
