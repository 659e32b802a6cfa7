#include "page_view_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {
QAccessibleInterface *PageViewInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String("DocumentWindow") || !object || !object->isWidgetType())
        return nullptr;
    // Name and description stay the widget's own (set from the page shown).
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
}
} // namespace

void InstallPageViewAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(&PageViewInterface);
        return true;
    }();
    (void)installed;
}
