/*
 * Builds a toolbar from the gadget table and keeps its buttons in step with the program's command
 * state. The constructor turns each table row into a child widget, and AddButton files every
 * button under its command id in m_buttons and under its widget in m_buttonOfWidget. The later
 * calls work through these two maps. User actions leave as signals, while enabled and down states
 * come back through UpdateButtons and SetFitGroup. SetPageField needs the placeholder that a
 * Control row creates.
 */
#include "scrib_toolbar.h"

#include "command_ids.h"
#include "command_table.h"
#include "width_button.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidgetAction>

ScribToolbar::ScribToolbar(QWidget *parent)
    : QToolBar(QStringLiteral("Toolbar"), parent)
{
    setObjectName(QStringLiteral("Toolbar"));
    setWindowTitle(QStringLiteral("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // PreventContextMenu also keeps a right click from reaching the parent, so a main window's
    // menu for hiding toolbars does not appear here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Qt's own overflow button (shown when the window is too narrow for every gadget).
    if (auto *more = findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More toolbar buttons"));

    for (const GadgetSpec &g : ToolbarGadgets()) {
        switch (g.kind) {
        case GadgetKind::Button:
            AddButton(g.id, false);
            break;
        case GadgetKind::Toggle:
            AddButton(g.id, true);
            break;
        case GadgetKind::Separator:
            AddSpace(g.width);
            break;
        case GadgetKind::Control: {
            auto *field = new QLineEdit(this);
            field->setObjectName(QString::number(g.id));
            field->setMaxLength(38);
            field->setAlignment(Qt::AlignCenter);
            field->setEnabled(false);
            field->setAccessibleName(QStringLiteral("Page"));
            // Three times the font height wide, half as high, as the field always was; never
            // lower than the edit frame needs.
            const int w = 3 * QFontMetrics(font()).height();
            // With a font height of 16 this gives a width of 48 and a least height of 24. The
            // fixed width sets both minimum and maximum size, which is how SetPageField can copy
            // it to the new field.
            field->setFixedWidth(w);
            field->setMinimumHeight(w / 2);
            m_pageField = field;
            m_pageFieldAction = addWidget(field);
            break;
        }
        case GadgetKind::Text: {
            m_issueLine = new QLabel(this);
            m_issueLine->setObjectName(QString::number(g.id));
            m_issueLine->setTextFormat(Qt::PlainText);
            m_issueLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // An explicit minimum replaces the one a QLabel derives from its text, so a long issue
            // line does not raise the least width the layout must give it.
            m_issueLine->setMinimumWidth(10 * QFontMetrics(font()).averageCharWidth());
            m_issueLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_issueLine->setContentsMargins(8, 0, 8, 0);
            addWidget(m_issueLine);
            break;
        }
        }
    }
}

void ScribToolbar::AddButton(int command, bool toggle)
{
    const CommandInfo *info = FindCommand(command);
    QAction *action = toggle ? new WidthButton(this) : new QAction(this);
    action->setObjectName(QString::number(command));
    action->setData(command);
    if (info && info->glyph)
        action->setIcon(QIcon(QString::fromLatin1(info->glyph)));
    if (info && info->toolTip)
        action->setToolTip(QString::fromLatin1(info->toolTip));
    action->setIconText(action->toolTip());
    if (toggle) {
        // The full-width toggle: each click flips it; it is never disabled.
        action->setCheckable(true);
        // toggled reports each change of the checked state, including one made by code through
        // setChecked.
        connect(action, &QAction::toggled, this, &ScribToolbar::WidthToggled);
    } else {
        // Command buttons start disabled and up; the enable rules switch them on at idle time.
        // The fit buttons show the current view command as "down" (SetFitGroup).
        action->setEnabled(false);
        // Qt flips a checkable action before it emits triggered, so clicking the fit button that
        // is already down lifts it until SetFitGroup runs again.
        action->setCheckable(command == Cmd::FitWindow || command == Cmd::FitWidth);
        // setChecked does not emit triggered, so SetFitGroup can move the down state without
        // sending a command.
        connect(action, &QAction::triggered, this, [this, command] { emit CommandClicked(command); });
    }
    addAction(action);
    m_buttons[command] = action;
    // The toolbar creates the button widget when the action is added, so this lookup has to follow
    // addAction.
    if (QWidget *w = widgetForAction(action)) {
        w->setObjectName(QStringLiteral("button%1").arg(command));
        // Screen readers name a button by its text; the toggle has no tip text of its own.
        w->setAccessibleName(toggle ? QStringLiteral("Toggle Full Width") : action->toolTip());
        w->installEventFilter(this);
        m_buttonOfWidget[w] = command;
    }
}

void ScribToolbar::AddSpace(int width)
{
    auto *space = new QWidget(this);
    space->setFixedWidth(width);
    space->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The action made for the blank carries no data and is not in m_buttons, so SetFitGroup stops
    // at it.
    addWidget(space);
}

QAction *ScribToolbar::ButtonAction(int command) const
{
    const auto it = m_buttons.find(command);
    return it == m_buttons.end() ? nullptr : it->second;
}

QToolButton *ScribToolbar::Button(int command) const
{
    QAction *a = ButtonAction(command);
    // Also null when the action's widget is not a QToolButton.
    return a ? qobject_cast<QToolButton *>(widgetForAction(a)) : nullptr;
}

void ScribToolbar::SetPageField(QLineEdit *field)
{
    // The field takes the placeholder's place, size and font.
    field->setMinimumSize(m_pageField->minimumSize());
    field->setMaximumSize(m_pageField->maximumSize());
    field->setFont(font());
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(QStringLiteral("Page"));
    // The old action marks the position, so the new field goes in before that action is removed.
    QAction *newAction = insertWidget(m_pageFieldAction, field);
    removeAction(m_pageFieldAction);
    // Pointers taken earlier from PageField() are invalid from here on, and `field` must not be
    // the current field itself.
    delete m_pageField;
    m_pageField = field;
    m_pageFieldAction = newAction;
}

bool ScribToolbar::WidthButtonDown() const
{
    const QAction *a = WidthAction();
    return a && a->isChecked();
}

void ScribToolbar::SetFitGroup(int viewCommand)
{
    const QList<QAction *> all = actions();
    const qsizetype first = all.indexOf(ButtonAction(Cmd::FitWindow));
    if (first < 0)
        return;
    for (qsizetype i = first; i < all.size(); ++i) {
        QAction *a = all[i];
        const auto it = m_buttons.find(a->data().toInt());
        // Missing data reads as command 0 through toInt, hence the separate validity test.
        if (!a->data().isValid() || it == m_buttons.end() || it->second != a)
            break; // the first gadget that is not a button ends the group
        // When the view command is ZoomIn, neither fit button matches and both go up. Buttons that
        // are not checkable never show as down.
        a->setChecked(a->data().toInt() == viewCommand);
    }
}

void ScribToolbar::UpdateButtons(const std::function<CommandState(int)> &query)
{
    for (const auto &[command, action] : m_buttons) {
        if (command == Cmd::FullWidth) {
            query(command); // sets the tool tip
            continue;
        }
        // Only the enabled part of the state is applied; the down state is left to SetFitGroup.
        const CommandState s = query(command);
        if (action->isEnabled() != s.enabled)
            action->setEnabled(s.enabled);
    }
}

// Widgets missing from m_buttonOfWidget, such as blanks and the page field, send no hint. The
// event is always passed on, so buttons keep their own hover behaviour.
bool ScribToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const auto it = m_buttonOfWidget.find(watched);
        if (it != m_buttonOfWidget.end()) {
            if (event->type() == QEvent::Enter)
                emit HintChanged(QString::fromLatin1(
                    CommandHint(it->second).data(), static_cast<qsizetype>(CommandHint(it->second).size())));
            else
                emit HintChanged(std::nullopt);
        }
    }
    return QToolBar::eventFilter(watched, event);
}
