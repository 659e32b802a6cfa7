/*
 * Builds the page's window as a grid: a caption row, five rows of label and field, a stretching
 * row and a row of buttons. Two helpers make the right-aligned labels and the selectable fields,
 * and ids are attached so that controls can be found later. The widgets belong to the window
 * through Qt's parent links and are deleted with it.
 */
#include "item_page.h"

#include "dialog_units.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QLabel *Caption(const QString &text, int id, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // An id of -1 means none; of the row labels only "Page:" has one.
    if (id >= 0)
        SetControlId(l, id);
    return l;
}

QLabel *Field(int id, int lines, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(lines > 1);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps room for the designed lines while the field is empty: 4 lines at a spacing of 15
    // pixels reserve 60.
    l->setMinimumHeight(lines * l->fontMetrics().lineSpacing());
    SetControlId(l, id);
    return l;
}
} // namespace

QWidget *ItemPage::MakeWindow(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("ResultDialog"));
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);

    auto *sortCaption = new QLabel(w);
    sortCaption->setAlignment(Qt::AlignCenter);
    SetControlId(sortCaption, 121);
    grid->addWidget(sortCaption, 0, 0, 1, 2);

    // Label, field id, lines the field was designed for.
    struct Row {
        const char *label;
        int labelId;
        int fieldId;
        int lines;
    };
    const Row rows[] = {
        { "Title:", -1, 104, 4 },
        { "Column:", -1, 105, 3 },
        { "Author:", -1, 101, 2 },
        { "Issue:", -1, 102, 1 },
        { "Page:", 106, 103, 1 },
    };
    int r = 1;
    for (const Row &row : rows) {
        grid->addWidget(Caption(QString::fromLatin1(row.label), row.labelId, w), r, 0);
        grid->addWidget(Field(row.fieldId, row.lines, w), r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    // The fields fill rows 1 to 5, so row 6 takes the spare height and the buttons go to row 7.
    grid->setRowStretch(r++, 1);

    auto *buttons = new QHBoxLayout;
    const std::pair<const char *, int> buttonSpecs[] = { { "Previous", 108 }, { "Next", 107 }, { "Load", 109 } };
    buttons->addStretch(1);
    for (const auto &[text, id] : buttonSpecs) {
        auto *b = new QPushButton(QString::fromLatin1(text), w);
        SetControlId(b, id);
        b->setEnabled(false);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, r, 0, 1, 2);
    return w;
}

QSize ItemPage::DesignSize(const QWidget *window) const
{
    // Width and height are each raised to the size hint where that is larger.
    return DialogUnitsToPixels(window->font(), 193, 205).expandedTo(window->sizeHint());
}
