// The help window: context numbers open their topics, unknown ones the contents, "quit"
// closes it, publication help files open from the database directory.

#include "help_topics.h"
#include "help_window.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

// Drives HelpWindow directly and, in one test, through the program-wide AppHelp(). Each window is
// a local of its test, so neither the page shown nor the visibility carries over.
class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each row runs the test below once. The text has to occur on the page that opens, so
    // rewording a help page can fail a row although its number still leads to the right file.
    void contextNumbersOpenTheirTopic_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("next page command") << 3002 << "main_window.html"
                                           << "Next Page";
        QTest::newRow("search tab") << 1202 << "search.html"
                                    << "The Search tab";
        QTest::newRow("item tab") << 1201 << "item.html"
                                  << "The Item tab";
        QTest::newRow("browse tab") << 1203 << "browse.html"
                                    << "Browse Item";
        QTest::newRow("results window") << 1204 << "results.html"
                                        << "Search Results window";
        QTest::newRow("misc page") << 11003 << "preferences.html"
                                   << "Auto detect";
        QTest::newRow("printing") << 2003 << "printing.html"
                                  << "true size";
        // 4711 must stay a number without a topic; the control help test relies on that too.
        QTest::newRow("unknown number") << 4711 << "contents.html"
                                        << "Contents";
    }
    void contextNumbersOpenTheirTopic()
    {
        QFETCH(int, context);
        QFETCH(QString, page);
        QFETCH(QString, text);
        HelpWindow window;
        window.ShowContext(context);
        QVERIFY(window.isVisible());
        QCOMPARE(window.CurrentUrl().fileName(), page);
        QVERIFY2(window.Browser()->toPlainText().contains(text), qPrintable(window.Browser()->toPlainText().left(200)));
    }

    void contentsHelpOnHelpAndQuit()
    {
        HelpWindow window;
        window.ShowHelpOnHelp();
        QCOMPARE(window.CurrentUrl(), HelpOnHelpUrl());
        QVERIFY(window.Browser()->toPlainText().contains("Shift+F1"));
        window.ShowContents();
        QCOMPARE(window.CurrentUrl(), HelpContentsUrl());
        // Quit only hides the window. The object stays usable, which the next calls depend on.
        window.Quit();
        QVERIFY(!window.isVisible());
        // Opening again after quit works.
        window.ShowContext(51685);
        QVERIFY(window.isVisible());
        // The context number is also the anchor within the page: 51685 gives the fragment
        // "t51685".
        QCOMPARE(window.CurrentUrl().fragment(), QStringLiteral("t51685"));
    }

    void theWindowOpensInsideTheScreenBesideTheMainWindow()
    {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // A main window near the bottom right corner, where a window placed by its right edge
        // and the pointer's height would run off the screen.
        QWidget main;
        // On an 800 x 600 screen right() is 799, so the window spans x 499 to 778 and leaves 21
        // pixels beside it, too few for a help window on that side.
        main.setGeometry(room.right() - 300, room.bottom() - 200, 280, 180);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Nothing hands this widget to the help window, so it is made the active window before
        // help is asked for.
        main.activateWindow();
        HelpWindow window;
        window.ShowContents();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(room.contains(window.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(window.frameGeometry().x())
                           .arg(window.frameGeometry().y())
                           .arg(window.frameGeometry().width())
                           .arg(window.frameGeometry().height())));
        // Overlap is accepted only when the help window is wider than half the screen, where there
        // may be no room beside the main one.
        QVERIFY(!window.frameGeometry().intersects(main.frameGeometry()) || window.width() > room.width() / 2);
    }

    void theProgramWideHelpIsTheInstalledWindow()
    {
        AppHelp().ShowContext(3002); // nothing installed: silently nothing
        {
            HelpWindow window;
            Help *previous = SetAppHelp(&window);
            // SetAppHelp returns what was installed before, null for nothing. AppHelp() can still
            // be called in that state, as the first line of this test does.
            QCOMPARE(previous, nullptr);
            AppHelp().ShowContext(302);
            QCOMPARE(window.CurrentUrl().fileName(), QStringLiteral("browse.html"));
            QVERIFY(window.isVisible());
        }
        // A destroyed window uninstalls itself.
        AppHelp().ShowContents();
        // Null here shows that the window's destruction removed it; otherwise the program would
        // keep a pointer to a dead local.
        QCOMPARE(SetAppHelp(nullptr), nullptr);
    }

    void publicationHelpFilesOpenFromTheDatabaseDirectory()
    {
        QTemporaryDir db;
        const QString path = PublicationHelpPath(db.path(), "MAG");
        QCOMPARE(path, db.filePath("MAG.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>About MAG</h1><a href=\"http://example.invalid/\">web</a></body></html>");
        // Closed so that the text is on disk before the window reads it.
        file.close();

        HelpWindow window;
        window.ShowFile(PublicationHelpPath(db.path(), "NONE")); // missing: nothing happens
        QVERIFY(!window.isVisible());
        window.ShowFile(path);
        QVERIFY(window.isVisible());
        QVERIFY(window.Browser()->toPlainText().contains("About MAG"));
        // Links to the network are not followed.
        emit window.Browser()->anchorClicked(QUrl("http://example.invalid/"));
        QCOMPARE(window.CurrentUrl(), QUrl::fromLocalFile(path));
        // Links between help pages are.
        window.ShowContents();
        // A relative link, resolved against the page shown. The contents are opened first because
        // the temporary folder of the publication's file has no search.html.
        emit window.Browser()->anchorClicked(QUrl("search.html"));
        QCOMPARE(window.CurrentUrl().fileName(), QStringLiteral("search.html"));
    }

    void controlHelpShowsAPopupNotTheWindow()
    {
        HelpWindow window;
        window.ShowControlHelp(213, QPoint(10, 10)); // the Search button
        // Still hidden: a known control's text appears without the main help window, while the
        // unknown number below does open it.
        QVERIFY(!window.isVisible());
        window.ShowControlHelp(4711, QPoint(10, 10)); // no such topic: the contents instead
        QVERIFY(window.isVisible());
        QCOMPARE(window.CurrentUrl(), HelpContentsUrl());
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
