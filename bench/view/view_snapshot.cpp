// view_snapshot PAGEFILE OUTDIR
//
// Shows PAGEFILE in the document window (client area 1280 x 800, offscreen unless
// QT_QPA_PLATFORM says otherwise) and saves what the window shows as PNG files: fitted to the
// width, to the window, zoomed in twice and scrolled, and rotated a quarter turn left. For
// looking at the viewer's output by eye.

#include "document_window.h"
#include "prompt.h"

#include "page.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage: view_snapshot PAGEFILE OUTDIR\n");
        return EXIT_FAILURE;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "view_snapshot: cannot create %s\n", argv[2]);
        return EXIT_FAILURE;
    }
    DocumentWindow window;
    window.resize(1280 + 2 * window.frameWidth(), 800 + 2 * window.frameWidth());
    window.show();
    QApplication::processEvents();
    window.SetPage(QString::fromLocal8Bit(argv[1]));
    if (!window.HasPage() || window.BitmapSize().isEmpty())
        return EXIT_FAILURE; // the console prompt has printed why
    const auto save
        = [&](const char *name) { window.grab().save(QDir(out).filePath(QString::fromLatin1(name) + ".png")); };
    save("fit-width");
    window.SetFitMode(FitWindow);
    save("fit-window");
    window.SetFitMode(FitWidth);
    window.ZoomIn();
    window.ZoomIn();
    // Scroll a third of the way into the page by dragging, as a user would.
    const QPoint from(1000, 700);
    const QPoint to(1000 - window.BitmapSize().width() / 3, 700 - window.BitmapSize().height() / 3);
    QMouseEvent press(
        QEvent::MouseButtonPress, from, window.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, window.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, to, window.mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QApplication::sendEvent(&window, &move);
    QApplication::sendEvent(&window, &release);
    save("zoomed-scrolled");
    window.SetFitMode(FitWidth);
    window.RotateLeft();
    save("rotated-left");
    window.SetPage(QString());
    return EXIT_SUCCESS;
}
