/*
 * Right clicks, and F1 where the map asks for it, are caught by one event filter installed on a
 * window and its descendant widgets, before the widgets handle them. The filter looks up the help
 * context from the widget's control id and shows the short help there. An event without a match
 * passes on unchanged, so the control's own menu or key handling still works.
 */
#include "context_help.h"

#include "help.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {
class ContextHelpFilter : public QObject {
public:
    ContextHelpFilter(QWidget *window, ContextHelpMap map)
        : QObject(window)
        , m_window(window)
        , m_map(std::move(map))
    {
    }

    // findChildren searches all levels, so nested controls are covered too. Watching a widget
    // twice is harmless, because Qt keeps one entry per filter object.
    void Watch(QWidget *w)
    {
        w->installEventFilter(this);
        for (QWidget *child : w->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        if (event->type() == QEvent::ContextMenu) {
            // The control's own menu (an edit's) is not shown: the help popup takes its place.
            if (const std::optional<int> context = ControlHelpContext(w, m_map)) {
                AppHelp().ShowControlHelp(*context, static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
            && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            if (m_map.f1OnControls) {
                if (const std::optional<int> context = ControlHelpContext(w, m_map)) {
                    // A key press carries no mouse position, so the popup is placed at the middle
                    // of the control.
                    AppHelp().ShowControlHelp(*context, w->mapToGlobal(w->rect().center()));
                    return true;
                }
            }
        }
        if (event->type() == QEvent::ChildAdded && watched == m_window) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                Watch(child);
        }
        return false;
    }

private:
    QWidget *m_window;
    ContextHelpMap m_map;
};
} // namespace

void InstallContextHelp(QWidget *window, ContextHelpMap map)
{
    auto *filter = new ContextHelpFilter(window, std::move(map));
    filter->Watch(window);
}

std::optional<int> ControlHelpContext(const QWidget *widget, const ContextHelpMap &map)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant id = w->property("controlId");
        if (!id.isValid())
            continue;
        for (const auto &[control, context] : map.controls) {
            if (control == id.toInt())
                return context;
        }
        // The nearest widget with an id decides, even when the map lacks it. With only 10 mapped,
        // a control 11 inside control 10 gets none.
        return std::nullopt;
    }
    return std::nullopt;
}
