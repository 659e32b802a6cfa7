#pragma once
// MainMenu: menu 100 of the main frame, built from MainMenuTable() in command_table.h. Each item is
// a QAction carrying its command id; the items are enabled and checked by the application's
// rules when their popup opens, and their hints go to the status bar while highlighted.

#include <QObject>
#include <QString>

#include <map>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

class MainMenu : public QObject {
    Q_OBJECT
public:
    /// Fills `menuBar` (which must be empty).
    explicit MainMenu(QMenuBar *menuBar, QObject *parent = nullptr);

    QMenuBar *MenuBar() const { return m_menuBar; }
    /// The item of a command, or null.
    QAction *Action(int command) const;
    /// The popups in menu-bar order.
    const QList<QMenu *> &Popups() const { return m_popups; }
    QMenu *ViewMenu() const;
    QMenu *HelpMenu() const;

    /// Inserts "About <short name>" with command 2100 + index just before "&About Scrib...".
    QAction *InsertPublicationHelp(int index, const QString &shortName);

signals:
    void CommandChosen(int command);
    /// A popup is about to open: its items' enable and check rules should run now.
    void PopupOpening(QMenu *popup);
    /// The hint of the highlighted item; none when no item is highlighted any more.
    void HintChanged(const std::optional<QString> &hint);

private:
    QAction *MakeItem(QMenu *popup, int command, const QString &text);

    QMenuBar *m_menuBar;
    QList<QMenu *> m_popups;
    std::map<int, QAction *> m_items;
};
