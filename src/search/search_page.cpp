/*
 * Builds the widgets of the search page and fills its column list from the catalogue. Each call
 * makes a fresh set, owned through Qt parents by the returned window, and keeps no pointers to
 * them: a control is marked by the number given to SetControlId. Creation order matters, because
 * Qt's default tab order follows it. The column list is read once while the window is built, so a
 * publication enabled later shows its columns only in a window made after that. No signals are
 * connected here.
 */
#include "search_page.h"

#include "dialog_units.h"

#include "catalogue.h"
#include "xmsg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
QLabel *RightLabel(const QString &text, int id, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetControlId(l, id);
    return l;
}

QLineEdit *Edit(int id, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    SetControlId(e, id);
    return e;
}
} // namespace

QWidget *SearchPage::MakeWindow(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("SearchDialog"));
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    QLabel *titleLabel = RightLabel(QStringLiteral("Title words"), 201, w);
    QLineEdit *title = Edit(101, w);
    titleLabel->setBuddy(title);
    grid->addWidget(titleLabel, 0, 0);
    // The title field spans the three grid columns that the next row divides among the year field,
    // the month label and the month box.
    grid->addWidget(title, 0, 1, 1, 3);

    QLabel *yearLabel = RightLabel(QStringLiteral("Year"), 207, w);
    QLineEdit *year = Edit(107, w);
    QLabel *monthLabel = RightLabel(QStringLiteral("Month"), 208, w);
    auto *month = new QComboBox(w);
    SetControlId(month, 108);
    // The item index serves as the month number with 0 for any month, so the order must stay as it
    // is: "Mar" is index 3.
    month->addItems({ QStringLiteral("Any"), QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
        QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"),
        QStringLiteral("Aug"), QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"),
        QStringLiteral("Dec") });
    grid->addWidget(yearLabel, 1, 0);
    grid->addWidget(year, 1, 1);
    grid->addWidget(monthLabel, 1, 2);
    grid->addWidget(month, 1, 3);

    auto *columns = new QGroupBox(QStringLiteral("Columns"), w);
    SetControlId(columns, 112);
    auto *cg = new QGridLayout(columns);
    auto *any = new QRadioButton(QStringLiteral("&Any"), columns);
    SetControlId(any, 106);
    auto *none = new QRadioButton(QStringLiteral("&None"), columns);
    SetControlId(none, 111);
    // Both radios have the group box as parent, so Qt makes them exclusive: checking one unchecks
    // the other.
    any->setChecked(true);
    auto *count = new QLabel(columns);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetControlId(count, 120);
    auto *list = new QListWidget(columns);
    SetControlId(list, 105);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every column of every enabled publication, as "name [SHORT]"; the list sorts them, once,
    // after they are all in (sorting while adding costs a search per item).
    QStringList names;
    // An xmsg ends the walk at that point. The names gathered before it are still listed, because
    // names lives outside the try block and is added after it.
    try {
        Publication *pub = nullptr;
        for (const std::string *name = Catalogue::Instance().FirstColumn(&pub); name;
             name = Catalogue::Instance().NextColumn(&pub))
            if (pub && pub->Enabled)
                names.append(QString::fromStdString(*name)
                    + QStringLiteral(" [%1]").arg(QString::fromStdString(pub->ShortName())));
    } catch (const xmsg &) {
        // A file that cannot be read adds no columns; its error shows where its records are read.
    }
    list->addItems(names);
    list->setSortingEnabled(true);
    cg->addWidget(any, 0, 0);
    cg->addWidget(none, 0, 1);
    cg->addWidget(count, 0, 2);
    cg->setColumnStretch(2, 1);
    cg->addWidget(list, 1, 0, 1, 3);
    grid->addWidget(columns, 2, 0, 1, 4);

    auto *author = new QGroupBox(QStringLiteral("Author"), w);
    SetControlId(author, 110);
    auto *form = new QFormLayout(author);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Ready-made labels are passed instead of plain strings, so that they carry control ids too;
    // labels QFormLayout makes itself would have none.
    form->addRow(RightLabel(QStringLiteral("Last name"), 202, author), Edit(102, author));
    form->addRow(RightLabel(QStringLiteral("First name"), 203, author), Edit(103, author));
    form->addRow(RightLabel(QStringLiteral("Call sign"), 204, author), Edit(104, author));
    grid->addWidget(author, 3, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    auto *search = new QPushButton(QStringLiteral("Search"), w);
    SetControlId(search, 113);
    search->setDefault(true);
    search->setAutoDefault(true);
    auto *clear = new QPushButton(QStringLiteral("&Clear"), w);
    SetControlId(clear, 109);
    // Equal stretches on both sides keep the two buttons centred.
    buttons->addStretch(1);
    buttons->addWidget(search);
    buttons->addSpacing(8);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    grid->addLayout(buttons, 4, 0, 1, 4);
    // Spare height goes to row 2, the Columns group, and spare width is shared equally by the year
    // and month fields.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return w;
}

// Converts the design size with the window's own font, then takes the larger value in each
// direction, so the controls always get their size hint: 300 by 400 against a hint of 320 by 380
// gives 320 by 400.
QSize SearchPage::DesignSize(const QWidget *window) const
{
    return DialogUnitsToPixels(window->font(), 193, 205).expandedTo(window->sizeHint());
}
