// The views that follow the current result, in the whole main window with the results window
// open: after every new search the ticked row, the Item tab, its "N of M", Load and Previous
// name one record, whichever column the list is sorted by; a new search drops the last one's hit
// marks, Find Next state and hit text; F3 and Shift+F3 step the hits from the results window too.

#include "archive_app_fixture.h"
#include "scrib_app.h"
#include "sdi_dec_frame.h"

#include "browse_tree.h"
#include "command_ids.h"
#include "current_results.h"
#include "database_directory.h"
#include "dialog_units.h"
#include "document_window.h"
#include "main_menu.h"
#include "memory_registry.h"
#include "message_field.h"
#include "page_state.h"
#include "publication.h"
#include "rec_search.h"
#include "reclist.h"
#include "recording_prompt.h"
#include "resources.h"
#include "result_dialog.h"
#include "result_list_model.h"
#include "result_list_window.h"
#include "result_window.h"
#include "scrib_window.h"
#include "search_list_notify.h"
#include "state_image.h"
#include "view_command.h"
#include "words_file.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
constexpr int kPageWidth = 300;
constexpr int kPageHeight = 400;

StoredPage Page(int month, int ordinal, const std::string &text)
{
    return WordsDownThePage(month, ordinal, kPageWidth, kPageHeight, text);
}
} // namespace

class ResultsFollowTest : public QObject, private ArchiveAppFixture {
    Q_OBJECT

    QWidget *ItemPage() const { return m_app->Frame()->findChild<QWidget *>(QStringLiteral("ResultDialog")); }
    QString ItemText(int id) const
    {
        auto *label = qobject_cast<QLabel *>(FindControl(ItemPage(), id));
        return label ? label->text() : QStringLiteral("(no field %1)").arg(id);
    }
    QPushButton *ItemButton(int id) const { return qobject_cast<QPushButton *>(FindControl(ItemPage(), id)); }
    void SearchCatalogue()
    {
        SetCurrentSearch(TestCatalogue::SearchEveryPublication());
        NotifySearchList(NotifyCode::kNewResultSet);
    }
    /// The ticked rows of the open results list.
    std::vector<int> TickedRows() const
    {
        std::vector<int> rows;
        const ResultListModel *model = ResultWindow::Find()->List()->Model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const int state = model->data(model->index(r, 0), ResultListModel::StateImageRole).toInt();
            if (state == StateImage::kInDriveCurrent || state == StateImage::kPresentCurrent
                || state == StateImage::kCurrent)
                rows.push_back(r);
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        InitScribResources();
        QVERIFY(WriteDiscs(kPageWidth, kPageHeight));
    }

    void init()
    {
        // "balun": twice on March 3 (Yagi), once on March 7 (Quad), once on April 3 (Dipole).
        StartApp(EightPageMagSpec(),
            { Page(3, 3, "balun winding balun"), Page(3, 4, "antenna only"), Page(3, 7, "the balun antenna"),
                Page(4, 3, "balun") })
            ->show();
        BrowseRequest() = {};
    }

    void cleanup() { TearDownProgram(); }

    void aNewSearchWithTheResultsOpenNamesOneRecordEverywhere_data()
    {
        QTest::addColumn<int>("sortColumn"); // -1: the default (ascending Title)
        QTest::addColumn<bool>("text");
        QTest::newRow("catalogue, by author") << 5 << false;
        QTest::newRow("pages' text, by title") << -1 << true;
        QTest::newRow("catalogue, by title") << -1 << false;
    }

    void aNewSearchWithTheResultsOpenNamesOneRecordEverywhere()
    {
        QFETCH(int, sortColumn);
        QFETCH(bool, text);
        SearchCatalogue();
        QVERIFY(ResultWindow::Open());
        if (sortColumn >= 0)
            ResultWindow::Find()->List()->HeaderClicked(sortColumn);
        // The new search, made while the list is open and sorted.
        if (text)
            SearchText("balun");
        else
            SearchCatalogue();
        QCoreApplication::processEvents();
        QVERIFY(ItemPage());
        const ResultListModel *model = ResultWindow::Find()->List()->Model();
        const std::vector<int> ticked = TickedRows();
        QCOMPARE(ticked.size(), std::size_t(1));
        const int row = ticked.front();
        QCOMPARE(row, CurrentReclist()->Current());
        QCOMPARE(ItemText(ResultDialog::TitleField), model->CellText(row, 0));
        QCOMPARE(m_app->StatusField()->Message(), QStringLiteral("%1 of %2").arg(row + 1).arg(model->rowCount()));
        QCOMPARE(ItemButton(ResultDialog::PreviousButton)->isEnabled(), row > 0);
        // Load opens that record; Next goes to the row below it.
        QTest::mouseClick(ItemButton(ResultDialog::LoadButton), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(QString::fromStdString(m_app->Pages()->CurrentArticle().Title()), model->CellText(row, 0));
        QTest::mouseClick(ItemButton(ResultDialog::NextButton), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(TickedRows(), std::vector<int> { row + 1 });
        QCOMPARE(ItemText(ResultDialog::TitleField), model->CellText(row + 1, 0));
        QVERIFY(ItemButton(ResultDialog::PreviousButton)->isEnabled());
    }

    void aNewSearchDropsTheMarksFindStateAndHitTextOfTheLast()
    {
        SearchText("balun");
        QVERIFY(MakeResultCurrent(0)); // Yagi beam, opened at its hit page
        QCOMPARE(Shown(), QString("9503003.TIF"));
        QTest::keyClick(m_app->Pane(), Qt::Key_F3);
        QCOMPARE(m_app->StatusField()->Message(), QString("Hit 2 of 3 in this issue"));
        QCOMPARE(Document()->Marks().boxes.size(), 2u);

        for (bool text : { true, false }) {
            const QString before = Shown();
            if (text)
                SearchText("antenna");
            else
                SearchCatalogue();
            QCOMPARE(Shown(), before); // nothing else loaded yet
            QVERIFY(Document()->Marks().boxes.empty());
            QVERIFY(!Enabled(Cmd::FindNext));
            QVERIFY(!m_app->StatusField()->Message().startsWith(QLatin1String("Hit ")));
            QTest::keyClick(m_app->Pane(), Qt::Key_F3);
            QCOMPARE(Shown(), before);
            QVERIFY(!m_app->StatusField()->Message().startsWith(QLatin1String("Hit ")));
            // Loading a result of the new search shows its own marks only.
            QVERIFY(MakeResultCurrent(0));
            QVERIFY(!m_app->StatusField()->Message().startsWith(QLatin1String("Hit ")));
            if (!text)
                QVERIFY(Document()->Marks().boxes.empty());
        }
    }

    void findNextAndPreviousStepTheHitsFromTheResultsWindow()
    {
        SearchText("balun");
        ResultWindow *results = ResultWindow::Open();
        QVERIFY(results);
        const ResultListModel *model = results->List()->Model();
        int yagi = 0;
        while (yagi < model->rowCount() && model->CellText(yagi, 0) != QLatin1String("Yagi beam"))
            ++yagi;
        QVERIFY(MakeResultCurrent(yagi));
        QCOMPARE(Shown(), QString("9503003.TIF"));
        ResultListWindow *list = results->List();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F3);
        QCOMPARE(m_app->StatusField()->Message(), QString("Hit 2 of 3 in this issue"));
        QCOMPARE(Document()->Marks().current, std::optional<std::size_t>(1));
        QTest::keyClick(list, Qt::Key_F3);
        QCOMPARE(Shown(), QString("9503007.TIF"));
        QTest::keyClick(list, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(Shown(), QString("9503003.TIF"));
        QCOMPARE(m_app->StatusField()->Message(), QString("Hit 2 of 3 in this issue"));
        // The list keeps its own keys.
        QCOMPARE(ResultWindow::Find(), results);
    }
};

QTEST_MAIN(ResultsFollowTest)
#include "results_follow_test.moc"
