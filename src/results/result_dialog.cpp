/*
 * Shows one record of the current result set and moves through the set on request. A notification
 * leads to Reload, which reads the record, and from there to Show, which fills the controls if a
 * window exists. The buttons do not update the fields themselves: they change the shared position
 * and broadcast a code, and the redraw comes back through Notify. Stepping follows the display
 * order when there is one and the search's own order otherwise. Controls are looked up by id on
 * each use, so no widget pointers are kept between windows.
 */
#include "result_dialog.h"

#include "current_results.h"
#include "publication.h"
#include "rec.h"
#include "rec_search.h"
#include "reclist.h"
#include "result_row.h"

#include "dialog_units.h"
#include "help.h"
#include "shell_services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <exception>

namespace {
QLabel *Caption(const QString &text, int id, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A negative id means the caption is given no control id, so a help request on it finds
    // nothing to look up.
    if (id >= 0)
        SetControlId(l, id);
    // With this policy the widget leaves the right-click to its parent, where the page's own
    // custom menu signal picks it up.
    l->setContextMenuPolicy(Qt::NoContextMenu);
    return l;
}

// A field's text is its accessible name (no name of its own), so it is read out; the caption
// in front of it is its buddy.
QLabel *Field(int id, int lines, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(lines > 1);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the designed number of lines is held even while the field is empty, so the rows
    // below do not jump between records with short and long texts.
    l->setMinimumHeight(lines * l->fontMetrics().lineSpacing());
    // Right-click asks for the control's help, handled by the page.
    l->setContextMenuPolicy(Qt::NoContextMenu);
    SetControlId(l, id);
    return l;
}

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Last name, then ", first name" and ", call sign" where present; empty without a last name.
QString AuthorText(const Rec &rec)
{
    if (rec.LastName().empty())
        return {};
    std::string text = rec.LastName();
    // Each part brings its own leading comma, so a missing one leaves no gap: last name L and call
    // sign C without a first name give "L, C".
    for (const std::string *part : { &rec.FirstName(), &rec.CallSign() })
        if (!part->empty())
            text += ", " + *part;
    return Latin1(text);
}

void SetText(QWidget *window, int id, const QString &text)
{
    // An id that is not found, or that belongs to something other than a label, is passed over
    // silently.
    if (auto *l = qobject_cast<QLabel *>(FindControl(window, id)))
        l->setText(text);
}

void SetEnabled(QWidget *window, int id, bool on)
{
    if (QWidget *w = FindControl(window, id))
        w->setEnabled(on);
}
} // namespace

ResultDialog::ResultDialog()
    : m_rec(std::make_unique<Rec>())
{
}

ResultDialog::~ResultDialog() = default;

int ResultDialog::ControlHelpContext(int controlId)
{
    // The sort caption and the captions without an id fall to the default, 0, which
    // ShowControlHelp takes as no help to show.
    switch (controlId) {
    case TitleField:
        return 804;
    case AuthorField:
        return 801;
    case PreviousButton:
        return 808;
    case NextButton:
        return 807;
    case LoadButton:
        return 809;
    case IssueField:
        return 802;
    case PagesField:
    case PagesLabel:
        return 803;
    case ColumnField:
        return 805;
    default:
        return 0;
    }
}

RecSearch *ResultDialog::Search() const
{
    RecSearch *current = CurrentSearch();
    // The remembered pointer is only compared, and the one returned comes from CurrentSearch. Once
    // the set has been replaced this gives null until code 1 arrives, so the page does not act on
    // a search it has not been told about.
    return m_search && current == m_search ? current : nullptr;
}

void ResultDialog::Notify(int code)
{
    if (code & NotifyCode::kNewResultSet) {
        m_search = CurrentSearch();
        // The result of the display order's current row: the list may have sorted the new set
        // already (it hears the code first while open), and the page field makes its first row
        // current, so rewinding to the first result of the search order would name another one.
        if (RecSearch *search = Search()) {
            const Reclist *order = CurrentReclist();
            if (order && order->Count() > 0)
                search->SetPosition(order->ItemAt(order->Current()));
            else
                search->Rewind();
        }
        Reload();
    }
    // The codes are tested as bits, so one call may carry both.
    if (code & NotifyCode::kCurrentChanged)
        Reload();
}

void ResultDialog::Reload()
{
    // Starting from an empty record keeps the texts of the previous result from staying on the
    // page when there is no search or the read fails.
    m_rec = std::make_unique<Rec>();
    m_publication = nullptr;
    if (RecSearch *search = Search()) {
        try {
            m_publication = search->Current(*m_rec);
        } catch (const std::exception &) {
            // A record that cannot be read is shown as none.
            m_rec = std::make_unique<Rec>();
            m_publication = nullptr;
        }
    }
    // The record is read even without a window, so Record() is up to date and MakeWindow can fill
    // new controls without reading again.
    if (QWidget *w = Window())
        Show(w);
}

void ResultDialog::Show(QWidget *w)
{
    RecSearch *search = Search();
    const Reclist *order = CurrentReclist();
    bool previous = false, next = false, load = false;
    if (search && order && order->Count() > 0) {
        // Display rows count from 0: with 20 results, row 0 enables only Next and row 19 only
        // Previous.
        previous = order->Current() > 0;
        next = order->Current() < order->Count() - 1;
        try {
            // A failure while looking for the disc only disables Load; the rest of the record is
            // still shown.
            load = m_publication && m_publication->IsDiskPresent(m_rec->Year());
        } catch (const std::exception &) {
            load = false;
        }
    } else if (search) {
        // Without a display order the search itself tells whether there are neighbours, and Load
        // stays disabled.
        next = search->HasNext();
        previous = search->HasPrev();
    }
    SetEnabled(w, PreviousButton, previous);
    SetEnabled(w, NextButton, next);
    SetEnabled(w, LoadButton, load);

    SetText(w, TitleField, Latin1(m_rec->Title()));
    SetText(w, ColumnField, Latin1(m_rec->Column()));
    SetText(w, AuthorField, AuthorText(*m_rec));
    // The issue and page texts depend on the publication, so without one they are blanked instead
    // of keeping those of the previous record.
    if (!m_publication) {
        SetText(w, IssueField, QString());
        SetText(w, PagesField, QString());
        return;
    }
    QString shortName;
    try {
        shortName = Latin1(m_publication->ShortName());
    } catch (const std::exception &) {
        shortName.clear();
    }
    // All three values go in with a single arg call, so a percent sign followed by a digit in the
    // short name is not taken for another placeholder.
    SetText(w, IssueField,
        QStringLiteral("%1, %2 %3").arg(shortName, Latin1(m_rec->MonthName()), QString::number(m_rec->Year())));
    const std::string pages = PagesCellText(*m_rec);
    // The label is plural as soon as the cell text holds more than the start page alone.
    SetText(w, PagesLabel, pages != m_rec->StartPageText() ? QStringLiteral("Pages:") : QStringLiteral("Page:"));
    SetText(w, PagesField, Latin1(pages));
    // Positions count from 0 and are shown from 1: entry 4 of 20 reads "5 of 20".
    if (order)
        SetStatusText(QStringLiteral("%1 of %2").arg(order->Current() + 1).arg(order->Count()));
    else if (search)
        SetStatusText(QStringLiteral("%1 of %2").arg(search->Position() + 1).arg(search->ResultCount()));
    const std::string &sorted = SortDescription();
    SetText(w, SortCaption,
        order && !sorted.empty() ? QStringLiteral("Items sorted by %1").arg(Latin1(sorted)) : QString());
}

void ResultDialog::Next()
{
    RecSearch *current = CurrentSearch();
    if (const Reclist *order = CurrentReclist(); current && order) {
        if (order->Current() < order->Count() - 1)
            MakeResultCurrent(order->Current() + 1); // SetCurrent, Position = ItemAt, code 2
        // With a display order the matter ends here, even on the last row. Going on would step
        // through the search's own order, which differs from the rows on screen once the list is
        // sorted.
        return;
    }
    if (RecSearch *search = Search(); search && search->HasNext()) {
        search->SetPosition(search->Position() + 1);
        // MakeResultCurrent is not involved on this path, so code 2 has to be sent here for this
        // page and the other listeners to follow.
        NotifySearchList(NotifyCode::kCurrentChanged);
    }
}

void ResultDialog::Previous()
{
    RecSearch *current = CurrentSearch();
    if (const Reclist *order = CurrentReclist(); current && order) {
        if (order->Current() > 0)
            MakeResultCurrent(order->Current() - 1);
        return;
    }
    if (RecSearch *search = Search(); search && search->HasPrev()) {
        search->SetPosition(search->Position() - 1);
        NotifySearchList(NotifyCode::kCurrentChanged);
    }
}

void ResultDialog::Load()
{
    // Only the request goes out; opening the pages is left to whoever handles this code.
    NotifySearchList(NotifyCode::kOpenCurrent);
}

void ResultDialog::ShowControlHelp(QWidget *window, const QPoint &pos)
{
    // Climbs from the innermost widget under the pointer to the first one that carries a control
    // id. That one settles the request even if its help context is 0; the page itself is never
    // asked.
    for (QWidget *w = window->childAt(pos); w && w != window; w = w->parentWidget()) {
        const QVariant id = w->property("controlId");
        if (!id.isValid())
            continue;
        if (const int context = ControlHelpContext(id.toInt()))
            AppHelp().ShowControlHelp(context, window->mapToGlobal(pos));
        return;
    }
}

QWidget *ResultDialog::MakeWindow(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("ResultDialog"));
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window is the context object, so the connection ends with it while the dialog object
    // lives on.
    QObject::connect(
        w, &QWidget::customContextMenuRequested, w, [this, w](const QPoint &pos) { ShowControlHelp(w, pos); });
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);

    auto *sortCaption = new QLabel(w);
    sortCaption->setAlignment(Qt::AlignCenter);
    sortCaption->setContextMenuPolicy(Qt::NoContextMenu);
    SetControlId(sortCaption, SortCaption);
    grid->addWidget(sortCaption, 0, 0, 1, 2);

    // Label, its id, field id, lines the field was designed for.
    struct Row {
        const char *label;
        int labelId;
        int fieldId;
        int lines;
    };
    const Row rows[] = {
        { "Title:", -1, TitleField, 4 },
        { "Column:", -1, ColumnField, 3 },
        { "Author:", -1, AuthorField, 2 },
        { "Issue:", -1, IssueField, 1 },
        { "Page:", PagesLabel, PagesField, 1 },
    };
    int r = 1;
    for (const Row &row : rows) {
        QLabel *caption = Caption(QString::fromLatin1(row.label), row.labelId, w);
        QLabel *field = Field(row.fieldId, row.lines, w);
        caption->setBuddy(field);
        grid->addWidget(caption, r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    // The five rows leave r at 6. That empty row takes the spare height, which keeps the fields
    // together at the top and puts the buttons in row 7 at the bottom.
    grid->setRowStretch(r++, 1);

    auto *buttons = new QHBoxLayout;
    struct ButtonSpec {
        const char *text;
        int id;
        void (ResultDialog::*press)();
    };
    const ButtonSpec specs[] = { { "Previous", PreviousButton, &ResultDialog::Previous },
        { "Next", NextButton, &ResultDialog::Next }, { "Load", LoadButton, &ResultDialog::Load } };
    buttons->addStretch(1);
    for (const ButtonSpec &spec : specs) {
        auto *b = new QPushButton(QString::fromLatin1(spec.text), w);
        SetControlId(b, spec.id);
        b->setEnabled(false);
        // Otherwise Enter in a surrounding dialog could press one of these buttons.
        b->setAutoDefault(false);
        b->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(b, &QPushButton::clicked, w, [this, press = spec.press] { (this->*press)(); });
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, r, 0, 1, 2);
    // New controls start empty and the buttons disabled, so the record already held is put in
    // before the window is handed over.
    Show(w);
    return w;
}

QSize ResultDialog::DesignSize(const QWidget *window) const
{
    // The design size is a lower bound: a font or style that needs more room enlarges the page.
    return DialogUnitsToPixels(window->font(), 193, 205).expandedTo(window->sizeHint());
}
