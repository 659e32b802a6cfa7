/*
 * Builds the popups from the menu table and turns Qt's menu events into signals carrying command
 * ids, popups and hints. Both built and inserted items keep their id as action data and in
 * m_items, so a click, a highlight and a lookup lead to the same command. Publication entries are
 * added after construction, because they are placed relative to the About item.
 */
#include "main_menu.h"

#include "command_ids.h"
#include "command_table.h"

#include <QMenu>
#include <QMenuBar>

MainMenu::MainMenu(QMenuBar *menuBar, QObject *parent)
    : QObject(parent)
    , m_menuBar(menuBar)
{
    for (const MenuPopupSpec &popupSpec : MainMenuTable()) {
        QMenu *popup = menuBar->addMenu(QString::fromLatin1(popupSpec.text));
        // The object name is the menu text without its mnemonic mark, so "&View" would be named
        // "View".
        popup->setObjectName(QString::fromLatin1(popupSpec.text).remove(QLatin1Char('&')));
        popup->setToolTipsVisible(false);
        m_popups.push_back(popup);
        for (const MenuItemSpec &item : popupSpec.items) {
            if (item.command == kSeparator) {
                popup->addSeparator();
            } else if (item.command == kPublicationHelpSlot) {
                continue; // filled at run time, before "&About Scrib..."
            } else {
                const CommandInfo *info = FindCommand(item.command);
                QAction *a = MakeItem(popup, item.command, QString::fromLatin1(info ? info->text : ""));
                a->setEnabled(!item.grayed);
            }
        }
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { emit PopupOpening(popup); });
        connect(popup, &QMenu::hovered, this, [this](QAction *a) {
            // A separator has no command in its data. An empty hint blanks the field, whereas the
            // nullopt sent on hiding ends the hint altogether.
            if (a->isSeparator())
                emit HintChanged(QString());
            else {
                const std::string_view hint = CommandHint(a->data().toInt());
                emit HintChanged(QString::fromLatin1(hint.data(), static_cast<qsizetype>(hint.size())));
            }
        });
        connect(popup, &QMenu::aboutToHide, this, [this] { emit HintChanged(std::nullopt); });
    }
}

QAction *MainMenu::MakeItem(QMenu *popup, int command, const QString &text)
{
    // A text after "\t" is drawn as the shortcut column; the keys themselves are accelerator
    // table 100, handled by the application.
    auto *a = new QAction(text, popup);
    a->setObjectName(QString::number(command));
    a->setData(command);
    const bool checkable = command == Cmd::FitWindow || command == Cmd::FitWidth || command == Cmd::ScaleToGray
        || command == Cmd::Invert || command == Cmd::FullScreen || command == Cmd::Thumbnails
        || command == Cmd::TwoPages;
    // Qt flips the mark of a checkable action itself before it emits triggered, so after a click
    // the mark need not match the program's state until it is set again.
    a->setCheckable(checkable);
    popup->addAction(a);
    m_items[command] = a;
    connect(a, &QAction::triggered, this, [this, command] { emit CommandChosen(command); });
    return a;
}

QAction *MainMenu::Action(int command) const
{
    const auto it = m_items.find(command);
    return it == m_items.end() ? nullptr : it->second;
}

QMenu *MainMenu::ViewMenu() const
{
    // The popups are found by position: reordering the menu table would make this and HelpMenu
    // return the wrong one.
    return m_popups.size() > 1 ? m_popups[1] : nullptr;
}
QMenu *MainMenu::HelpMenu() const
{
    return m_popups.size() > 2 ? m_popups[2] : nullptr;
}

QAction *MainMenu::InsertPublicationHelp(int index, const QString &shortName)
{
    QMenu *help = HelpMenu();
    QAction *about = Action(Cmd::About);
    // Nothing is inserted without a Help popup and an About item, or when the index would give a
    // command outside the publication range.
    if (!help || !about || index < 0 || index >= Cmd::PublicationHelpCount)
        return nullptr;
    const int command = Cmd::PublicationHelpFirst + index;
    auto *a = new QAction(
        QStringLiteral("About ") + QString(shortName).replace(QLatin1Char('&'), QStringLiteral("&&")), help);
    a->setObjectName(QString::number(command));
    a->setData(command);
    // Each entry goes directly before About, so the entries appear in the order of the calls.
    help->insertAction(about, a);
    m_items[command] = a;
    connect(a, &QAction::triggered, this, [this, command] { emit CommandChosen(command); });
    return a;
}
