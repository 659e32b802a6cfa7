// The main window on a screen smaller than the navigator's pages: the offscreen screen of
// 800 x 600 at a scale of 2 (400 x 300 logical) is far below the design's minimum, so the
// frame's minimum must give way to the screen and the tall tab pages scroll.

#include "shell_fixture.h"

#include "scrib_app.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"
#include "tab_window.h"

#include "memory_registry.h"
#include "recording_prompt.h"
#include "resources.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

class SmallScreenFrameTest : public QObject, private AppFixture {
    Q_OBJECT

private slots:
    void initTestCase() { InitScribResources(); }
    void init() { SetUpProgram(); }
    void cleanup() { TearDownProgram(); }

    void theFrameFitsTheScreenAndTheTabPagesScroll()
    {
        {
            m_app = std::make_unique<TScribApp>(m_registry);
            TScribApp &app = *m_app;
            TSDIDecFrame *frame = app.InitMainWindow();
            frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame));
            const QRect room = frame->screen()->availableGeometry();
            TScribWindow *pane = app.Pane();
            QVERIFY2(pane->MinPaneHeight() > room.height(), "the design's minimum is larger than this screen");
            // The minimum gives way; the frame as a whole fits the screen.
            QVERIFY(pane->minimumHeight() < pane->MinPaneHeight());
            QVERIFY(frame->minimumSizeHint().height() <= room.height());
            QVERIFY(frame->frameGeometry().height() <= room.height());
            QVERIFY(frame->frameGeometry().width() <= room.width());
            // The Search page (of a fixed size) has less room than it needs: a vertical bar, not
            // a cut page. (Browse stretches: its tree gives way first.)
            QVERIFY(pane->SelectChild(pane->SearchTab()));
            bool bar = false;
            for (QScrollBar *b : pane->Tabs()->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
                bar = bar || (b->orientation() == Qt::Vertical && b->isVisible());
            QVERIFY(bar);
            // Full screen drops the minimum, leaving it brings back the cut one.
            const QSize cut = pane->minimumSize();
            app.SetFullScreen(true);
            QCOMPARE(pane->minimumSize(), QSize(0, 0));
            app.SetFullScreen(false);
            QCOMPARE(pane->minimumSize(), cut);
        }
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    SmallScreenFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "small_screen_frame_test.moc"
