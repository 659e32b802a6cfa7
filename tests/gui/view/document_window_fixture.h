#pragma once
// What the document window's widget tests share: the test pages written once, a window with
// room for a page of exactly 800 x 600 beside its vertical scroll bar, the recording prompt,
// and the check that the client shows the page as fitted, rotated and scrolled.

#include "document_window.h"
#include "recording_prompt.h"
#include "test_pages.h"

#include "page.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QTemporaryDir>

#include <memory>

inline constexpr int kFitWindow = FitWindow;
inline constexpr int kFitWidth = FitWidth;
inline constexpr int kActualSize = ActualSize;
inline constexpr int kZoom = Zoom;

inline void MouseEvent(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class DocumentWindowFixture {
protected:
    /// From initTestCase: the portrait page, an 8-bit TIFF and a file that is no image.
    void WritePages();
    /// From init and cleanup.
    void OpenWindow();
    void CloseWindow();

    QImage Client() const;
    void CheckShowsPage(const TestPageSpec &spec, const char *what);
    void SaveRendering(const QString &name) const;

    QTemporaryDir m_dir;
    QString m_portrait;
    QString m_eightBit;
    QString m_garbage;
    TestPageSpec m_spec;
    std::unique_ptr<RecordingPrompt> m_prompt;
    std::unique_ptr<ScopedAppPrompt> m_scopedPrompt;
    std::unique_ptr<DocumentWindow> m_window;
    int m_bar = 0;
};
