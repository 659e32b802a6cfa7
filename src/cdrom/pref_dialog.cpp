/*
 * Builds the modal sheet and wires its buttons to the pages. m_pages, m_shown and the tabs share
 * one index order, which links a tab to its page and to its visited mark. A page's Changed signal
 * enables Apply, while OK and Apply both go through ApplyPages, which confirms the visited pages
 * and stops at the first refusal.
 */
#include "pref_dialog.h"

#include "pref_pages.h"

#include "help.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PrefDialog::PrefDialog(Registry &registry, const Volumes *volumes, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
    , m_buttons(new QDialogButtonBox(
          QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply | QDialogButtonBox::Help, this))
{
    setObjectName(QStringLiteral("PrefDialog"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);
    // Kept under its own type because m_pages holds PrefPage pointers and the Saved signal
    // connected below exists only on CDListPage.
    auto *cdList = new CDListPage(registry, m_tabs);
    m_pages = { new SearchPage(registry, prompt, m_tabs), cdList, new MiscPage(registry, volumes, m_tabs) };
    // Must be sized before PageShown runs, since its range check would silently drop the mark.
    m_shown.assign(m_pages.size(), false);
    m_tabs->addTab(m_pages[0], QStringLiteral("Search"));
    m_tabs->addTab(m_pages[1], QStringLiteral("CD-ROMs"));
    m_tabs->addTab(m_pages[2], QStringLiteral("Misc"));
    m_tabs->setCurrentIndex(0);
    // Marked by hand: currentChanged is not connected yet, and selecting a tab that is already
    // current emits nothing. Without this the first page would not be confirmed until the user
    // left it and came back.
    PageShown(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &PrefDialog::PageShown);

    ApplyButton()->setEnabled(false);
    for (PrefPage *page : m_pages)
        connect(page, &PrefPage::Changed, this, [this] { ApplyButton()->setEnabled(true); });
    connect(cdList, &CDListPage::Saved, this, [this] { CancelButton()->setText(QStringLiteral("Close")); });
    connect(OkButton(), &QPushButton::clicked, this, [this] {
        if (ApplyPages())
            accept();
    });
    connect(ApplyButton(), &QPushButton::clicked, this, [this] {
        if (ApplyPages())
            ApplyButton()->setEnabled(false);
    });
    // Only closes the sheet; whatever an earlier Apply stored stays stored.
    connect(CancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton(), &QPushButton::clicked, this,
        [this] { AppHelp().ShowContext(m_pages[static_cast<std::size_t>(m_tabs->currentIndex())]->HelpContext()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_buttons);
}

PrefPage *PrefDialog::Page(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

QPushButton *PrefDialog::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *PrefDialog::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

QPushButton *PrefDialog::ApplyButton() const
{
    return m_buttons->button(QDialogButtonBox::Apply);
}

QPushButton *PrefDialog::HelpButton() const
{
    return m_buttons->button(QDialogButtonBox::Help);
}

// Marks are never cleared, so a page visited once is confirmed again by every later OK or Apply,
// even when another tab is in front.
void PrefDialog::PageShown(int index)
{
    if (index >= 0 && index < static_cast<int>(m_shown.size()))
        m_shown[static_cast<std::size_t>(index)] = true;
}

bool PrefDialog::ApplyPages()
{
    // Pages are stored one by one, not as a unit: a refusal leaves earlier pages stored and later
    // ones untouched. If page 0 refuses, pages 1 and 2 are not asked.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_shown[i] && !m_pages[i]->Confirm()) {
            m_tabs->setCurrentIndex(static_cast<int>(i));
            return false;
        }
    }
    return true;
}
