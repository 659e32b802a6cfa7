/*
 * Builds a widget holding a tree and a button, and fills the tree straight from the catalogue as
 * the widget is constructed. MakeWindow creates the widget, its constructor calls FillBrowseTree,
 * and later resize events place both controls by hand, without a layout object. The tree items
 * hold text alone, with no link back to the publication or issue they show.
 */
#include "browse_page.h"

#include "dialog_units.h"

#include "catalogue.h"
#include "xmsg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

namespace {
class BrowseWindow : public QWidget {
public:
    explicit BrowseWindow(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("BrowseDialog"));
        m_tree = new QTreeWidget(this);
        SetControlId(m_tree, 101);
        m_tree->setHeaderHidden(true);
        m_tree->setRootIsDecorated(true);
        m_tree->setUniformRowHeights(true);
        m_button = new QPushButton(QStringLiteral("Browse Item"), this);
        SetControlId(m_button, 102);
        m_button->setEnabled(false);
        m_button->setAutoDefault(false);
        const QSize design = DialogUnitsToPixels(font(), 84, 17);
        // The dialog-unit size is a minimum: if the style or font needs more room for the caption,
        // the size hint wins in that direction. resizeEvent relies on this size and does not
        // change it.
        m_button->resize(design.expandedTo(m_button->sizeHint()));
        FillBrowseTree(m_tree);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Margin 4: the button keeps its size, centred at the bottom; the tree takes the rest.
        const int W = width(), H = height();
        const int w = m_button->width(), h = m_button->height();
        m_button->move((W - w) / 2, H - 4 - h);
        // The 12 is three gaps of 4: above the tree, between tree and button, and below the
        // button. With H = 300 and h = 25 the tree spans 4 to 267 and the button starts at 271.
        m_tree->setGeometry(4, 4, W - 8, H - 12 - h);
    }

private:
    QTreeWidget *m_tree;
    QPushButton *m_button;
};

QString MonthName(int month)
{
    static const char *const names[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    // The range test guards the array: 1 reads names[0], "January", while 0 or 13 comes out as its
    // own digits.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString::number(month);
}
} // namespace

void FillBrowseTree(QTreeWidget *tree)
{
    tree->clear();
    for (auto &pubPtr : Catalogue::Instance()) {
        Publication &pub = *pubPtr;
        QTreeWidgetItem *pubItem = nullptr;
        try {
            pubItem = new QTreeWidgetItem(tree, { QString::fromStdString(pub.Title()) });
            for (int year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
                if (!pub.IsDiskPresent(year) || !pub.DiskLabel(year))
                    continue;
                auto *yearItem = new QTreeWidgetItem(pubItem, { QString::number(year) });
                // Asking month by month gives one row per month in ascending order, however many
                // parts share it.
                for (int month = 0; month <= 99; ++month)
                    if (pub.FindPart(year, month))
                        new QTreeWidgetItem(yearItem, { MonthName(month) });
            }
        } catch (const xmsg &) {
            // The file's own error is reported where its records are read; the tree shows what it can.
        }
    }
}

QWidget *BrowsePage::MakeWindow(QWidget *parent)
{
    return new BrowseWindow(parent);
}

QSize BrowsePage::DesignSize(const QWidget *window) const
{
    return DialogUnitsToPixels(window->font(), 193, 205);
}
