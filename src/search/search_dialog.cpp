#include "search_dialog.h"

#include "scrib_progress.h"
#include "search_busy.h"
#include "text_result_set.h"

#include "command_ids.h"
#include "current_results.h"
#include "dialog_units.h"
#include "help.h"
#include "prompt.h"
#include "rec_search.h"
#include "registry.h"
#include "registry_values.h"
#include "search_list_notify.h"
#include "shell_services.h"
#include "xmsg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
enum Id : int {
    // The labels have help topics of their own (their ids).
    TitleLabel = 201,
    LastNameLabel = 202,
    FirstNameLabel = 203,
    CallSignLabel = 204,
    YearLabel = 207,
    MonthLabel = 208,
    PageTextLabel = 214,
    AuthorGroup = 110,
    ColumnsGroup = 112,
    TitleEdit = 101,
    LastNameEdit = 102,
    FirstNameEdit = 103,
    CallSignEdit = 104,
    ColumnList = 105,
    AnyRadio = 106,
    YearEdit = 107,
    MonthList = 108,
    ClearButton = 109,
    NoneRadio = 111,
    SearchButton = 113,
    PageTextEdit = 114, // our addition: the words searched in the pages' text
    SelectionCount = 120,
};

// The help contexts of the controls whose topic is not a label's.
enum HelpContext : int {
    ColumnListHelp = 205,
    AnyRadioHelp = 206,
    ClearButtonHelp = 209,
    NoneRadioHelp = 211,
    SearchButtonHelp = 213,
};

/// The page's window: Enter and Escape are the dialog's IDOK and IDCANCEL, a right click asks
/// for the control's short help.
class SearchWindow : public QWidget {
public:
    SearchWindow(SearchDialog &dialog, QWidget *parent)
        : QWidget(parent)
        , m_dialog(dialog)
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The fields ignore Enter, so it arrives here from any of them; a focused button takes
        // Enter itself (it clicks).
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out. Enter
            // with Ctrl, Shift or Alt is left to the base class and starts no search.
            if (event->modifiers() & ~Qt::KeypadModifier)
                break;
            event->accept();
            m_dialog.RunSearch();
            return;
        case Qt::Key_Escape:
            event->accept();
            m_dialog.CancelSearch();
            return;
        default:
            break;
        }
        QWidget::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // On bare background childAt gives null, and ContextHelp then does nothing.
        m_dialog.ContextHelp(childAt(event->pos()), event->globalPos());
        event->accept();
    }

private:
    SearchDialog &m_dialog;
};

/// The month list's extended keyboard interface: Down opens the list instead of choosing the
/// next month, and F4 does nothing.
class ExtendedComboKeys : public QObject {
public:
    // The combo box is the parent and so deletes this filter; nobody else has to keep the pointer.
    explicit ExtendedComboKeys(QComboBox *combo)
        : QObject(combo)
        , m_combo(combo)
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_combo || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Combinations such as Alt+Down keep the combo box's usual behaviour.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Down) {
            m_combo->showPopup();
            return true;
        }
        // Returning true swallows F4, which QComboBox would otherwise use to open its list.
        return key->key() == Qt::Key_F4;
    }

private:
    QComboBox *m_combo;
};

QLabel *RightLabel(const QString &text, int id, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetControlId(l, id);
    return l;
}

QLineEdit *Edit(int id, const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    SetControlId(e, id);
    e->setAccessibleName(name);
    return e;
}

template <class T> T *Control(const QWidget *window, int id)
{
    // The cast gives null when the control has another type, so callers test the result before
    // using it.
    return qobject_cast<T *>(FindControl(window, id));
}

std::string FieldText(const QWidget *window, int id)
{
    const auto *e = Control<QLineEdit>(window, id);
    // The form's text is kept as Latin-1 bytes, and SetFieldText converts it back the same way.
    // Characters outside Latin-1 do not survive the trip.
    return e ? e->text().toLatin1().toStdString() : std::string();
}

void SetFieldText(const QWidget *window, int id, const std::string &text)
{
    if (auto *e = Control<QLineEdit>(window, id))
        e->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

Prompt &Prompter()
{
    ShellServices *shell = Shell();
    return shell ? shell->Prompter() : AppPrompt();
}

/// The setting as stored, or its default without a shell.
std::uint32_t ShellSetting(const DwordSetting &setting)
{
    ShellServices *shell = Shell();
    return shell ? shell->Settings().ReadSetting(setting) : setting.fallback;
}
} // namespace

int SearchControlHelp(int controlId)
{
    switch (controlId) {
    case TitleLabel:
    case YearLabel:
    case MonthLabel:
    case LastNameLabel:
    case FirstNameLabel:
    case CallSignLabel:
        return controlId; // the labels
    case MonthList:
        return MonthLabel;
    case AnyRadio:
        return AnyRadioHelp;
    case NoneRadio:
        return NoneRadioHelp;
    case ColumnList:
        return ColumnListHelp;
    case SearchButton:
        return SearchButtonHelp;
    case ClearButton:
        return ClearButtonHelp;
    default:
        return 0; // the group boxes, the count and the edit fields have no help of their own
    }
}

SearchDialog::SearchDialog() = default;
SearchDialog::~SearchDialog() = default;

QWidget *SearchDialog::MakeWindow(QWidget *parent)
{
    auto *w = new SearchWindow(*this, parent);
    w->setObjectName(QStringLiteral("SearchDialog"));
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    // Created in the dialog's order, which is the focus chain's order (the tab order).
    QLabel *titleLabel = RightLabel(QStringLiteral("Title words"), TitleLabel, w);
    QLineEdit *title = Edit(TitleEdit, QStringLiteral("Title words"), w);
    titleLabel->setBuddy(title);
    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(title, 0, 1, 1, 3);

    QLabel *pageTextLabel = RightLabel(QStringLiteral("Text in pages"), PageTextLabel, w);
    QLineEdit *pageText = Edit(PageTextEdit, QStringLiteral("Text in pages"), w);
    pageTextLabel->setBuddy(pageText);
    grid->addWidget(pageTextLabel, 1, 0);
    grid->addWidget(pageText, 1, 1, 1, 3);

    QLabel *yearLabel = RightLabel(QStringLiteral("Year"), YearLabel, w);
    QLineEdit *year = Edit(YearEdit, QStringLiteral("Year"), w);
    yearLabel->setBuddy(year);
    QLabel *monthLabel = RightLabel(QStringLiteral("Month"), MonthLabel, w);
    auto *month = new QComboBox(w);
    SetControlId(month, MonthList);
    month->setAccessibleName(QStringLiteral("Month"));
    for (const char *m : kMonthChoices)
        month->addItem(QString::fromLatin1(m));
    month->setCurrentIndex(0);
    month->setContextMenuPolicy(Qt::NoContextMenu); // a right click asks for the list's help
    new ExtendedComboKeys(month);
    monthLabel->setBuddy(month);
    grid->addWidget(yearLabel, 2, 0);
    grid->addWidget(year, 2, 1);
    grid->addWidget(monthLabel, 2, 2);
    grid->addWidget(month, 2, 3);

    auto *columns = new QGroupBox(QStringLiteral("Columns"), w);
    SetControlId(columns, ColumnsGroup);
    auto *cg = new QGridLayout(columns);
    auto *any = new QRadioButton(QStringLiteral("&Any"), columns);
    SetControlId(any, AnyRadio);
    auto *none = new QRadioButton(QStringLiteral("&None"), columns);
    SetControlId(none, NoneRadio);
    any->setAccessibleName(QStringLiteral("Any column"));
    none->setAccessibleName(QStringLiteral("No column"));
    auto *count = new QLabel(QStringLiteral("NumSel"), columns);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetControlId(count, SelectionCount);
    auto *list = new QListWidget(columns);
    SetControlId(list, ColumnList);
    list->setAccessibleName(QStringLiteral("Columns"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    try {
        m_entries = ColumnListEntries(); // sorted already, as the list box sorts
    } catch (const xmsg &) {
        // A file that cannot be read adds no columns; its error shows where its records are read.
        m_entries.clear();
    }
    QStringList texts; // added at once: one layout of the list, however many columns there are
    texts.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const std::string &entry : m_entries)
        texts.append(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
    list->addItems(texts);
    cg->addWidget(any, 0, 0);
    cg->addWidget(none, 0, 1);
    cg->addWidget(count, 0, 2);
    cg->setColumnStretch(2, 1);
    cg->addWidget(list, 1, 0, 1, 3);
    grid->addWidget(columns, 3, 0, 1, 4);

    auto *author = new QGroupBox(QStringLiteral("Author"), w);
    SetControlId(author, AuthorGroup);
    auto *form = new QFormLayout(author);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(RightLabel(QStringLiteral("Last name"), LastNameLabel, author),
        Edit(LastNameEdit, QStringLiteral("Author last name"), author));
    form->addRow(RightLabel(QStringLiteral("First name"), FirstNameLabel, author),
        Edit(FirstNameEdit, QStringLiteral("Author first name"), author));
    form->addRow(RightLabel(QStringLiteral("Call sign"), CallSignLabel, author),
        Edit(CallSignEdit, QStringLiteral("Author call sign"), author));
    grid->addWidget(author, 4, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    auto *search = new QPushButton(QStringLiteral("Search"), w);
    SetControlId(search, SearchButton);
    search->setDefault(true);
    search->setAccessibleName(QStringLiteral("Search"));
    auto *clear = new QPushButton(QStringLiteral("&Clear"), w);
    SetControlId(clear, ClearButton);
    clear->setAccessibleName(QStringLiteral("Clear"));
    // A focused button takes Enter itself, as a dialog's buttons do.
    search->setAutoDefault(true);
    clear->setAutoDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(search);
    buttons->addSpacing(8);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    grid->addLayout(buttons, 5, 0, 1, 4);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    QWidget::setTabOrder(title, pageText);
    QWidget::setTabOrder(pageText, year);
    QWidget::setTabOrder(year, month);
    QWidget::setTabOrder(month, any);
    QWidget::setTabOrder(any, none);
    QWidget::setTabOrder(none, list);
    QWidget::setTabOrder(list, FindControl(w, LastNameEdit));
    QWidget::setTabOrder(FindControl(w, LastNameEdit), FindControl(w, FirstNameEdit));
    QWidget::setTabOrder(FindControl(w, FirstNameEdit), FindControl(w, CallSignEdit));
    QWidget::setTabOrder(FindControl(w, CallSignEdit), search);
    QWidget::setTabOrder(search, clear);

    QObject::connect(search, &QPushButton::clicked, w, [this] { RunSearch(); });
    QObject::connect(clear, &QPushButton::clicked, w, [this] { ClearForm(); });
    QObject::connect(any, &QRadioButton::clicked, w, [this] { ApplyColumnRule(AnyClicked); });
    QObject::connect(none, &QRadioButton::clicked, w, [this] { ApplyColumnRule(NoneClicked); });
    QObject::connect(list, &QListWidget::itemSelectionChanged, w, [this] { ApplyColumnRule(ColumnSelectionChanged); });

    // The setup of a new window: the last query comes back.
    ShowControls(w, m_form.Restore(m_entries));
    return w;
}

QSize SearchDialog::DesignSize(const QWidget *window) const
{
    // Dialog units scale with the font, and expandedTo takes the larger value in each direction. A
    // design size of 300 x 400 and a hint of 320 x 350 give 320 x 400.
    return DialogUnitsToPixels(window->font(), 193, 205).expandedTo(window->sizeHint());
}

SearchControls SearchDialog::ReadControls(const QWidget *w) const
{
    SearchControls c;
    // Without a window the caller gets a default-constructed set of controls.
    if (!w)
        return c;
    c.title = FieldText(w, TitleEdit);
    c.pageText = FieldText(w, PageTextEdit);
    c.lastName = FieldText(w, LastNameEdit);
    c.firstName = FieldText(w, FirstNameEdit);
    c.callSign = FieldText(w, CallSignEdit);
    c.yearText = FieldText(w, YearEdit);
    const auto *any = Control<QRadioButton>(w, AnyRadio);
    const auto *none = Control<QRadioButton>(w, NoneRadio);
    c.any = any && any->isChecked();
    c.none = none && none->isChecked();
    if (const auto *list = Control<QListWidget>(w, ColumnList)) {
        // One flag per row, selected or not, so that the index alone identifies the entry.
        c.selected.assign(static_cast<std::size_t>(list->count()), false);
        for (int i = 0; i < list->count(); ++i)
            c.selected[static_cast<std::size_t>(i)] = list->item(i)->isSelected();
    }
    const auto *month = Control<QComboBox>(w, MonthList);
    // currentIndex is -1 when nothing is chosen; that becomes 0, the first entry.
    c.month = month ? std::max(0, month->currentIndex()) : 0;
    return c;
}

void SearchDialog::ShowControls(QWidget *w, const SearchControls &c)
{
    SetFieldText(w, TitleEdit, c.title);
    SetFieldText(w, PageTextEdit, c.pageText);
    SetFieldText(w, LastNameEdit, c.lastName);
    SetFieldText(w, FirstNameEdit, c.firstName);
    SetFieldText(w, CallSignEdit, c.callSign);
    SetFieldText(w, YearEdit, c.yearText);
    ShowColumns(w, c);
    if (auto *month = Control<QComboBox>(w, MonthList))
        month->setCurrentIndex(c.month);
}

void SearchDialog::ShowColumns(QWidget *w, const SearchControls &c)
{
    // The old value is put back at the end instead of false, so a nested call cannot lift the
    // guard while an outer one is still setting widgets.
    const bool wasShowing = m_showing;
    m_showing = true; // setting the selection must not run the selection rule again
    auto *any = Control<QRadioButton>(w, AnyRadio);
    auto *none = Control<QRadioButton>(w, NoneRadio);
    if (any && none) {
        // "Neither" is a state the form needs (entries selected), which auto-exclusive radios
        // refuse; they stay auto-exclusive otherwise, so they are radios to every user.
        any->setAutoExclusive(false);
        none->setAutoExclusive(false);
        any->setChecked(c.any);
        none->setChecked(c.none);
        any->setAutoExclusive(true);
        none->setAutoExclusive(true);
    }
    if (auto *list = Control<QListWidget>(w, ColumnList)) {
        // One selection change for the whole list, not one per entry.
        QItemSelection selection;
        // Both lengths bound the loop, because the flags may be fewer than the rows. Rows without
        // a flag end up unselected, and an empty vector clears the whole selection.
        for (int i = 0; i < list->count() && i < static_cast<int>(c.selected.size()); ++i)
            if (c.selected[static_cast<std::size_t>(i)]) {
                const QModelIndex index = list->model()->index(i, 0);
                selection.select(index, index);
            }
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    if (auto *count = Control<QLabel>(w, SelectionCount)) {
        const QString text = QString::fromStdString(SelectionCountText(c));
        count->setText(text);
        // A label is read by its name: the count itself, or what its emptiness means.
        count->setAccessibleName(text.isEmpty() ? QStringLiteral("No column selected") : text);
    }
    m_showing = wasShowing;
}

void SearchDialog::ApplyColumnRule(void (*rule)(SearchControls &))
{
    QWidget *w = Window();
    if (!w || m_showing)
        return;
    // The click or selection has already changed the widgets, so the rule starts from the state
    // after it. It edits only the plain copy, and ShowColumns then writes back the radios, the
    // list and the count, leaving the other fields alone.
    SearchControls c = ReadControls(w);
    rule(c);
    ShowColumns(w, c);
}

void SearchDialog::ClearForm()
{
    // The saved form is cleared first and then shown through Restore, the same path a new window
    // takes. With no window open only the saved form changes.
    m_form.Clear();
    if (QWidget *w = Window())
        ShowControls(w, m_form.Restore(m_entries));
}

void SearchDialog::CancelSearch()
{
    // Escape outside a search does nothing, not even a beep.
    if (!m_busy || !m_progress)
        return;
    // This only sets a flag, which the query learns from the answer to its next report. The search
    // is still running when this method returns, so m_progress must stay alive until RunSearch
    // resets it.
    m_progress->Stop();
    Prompter().Beep(PromptIcon::Information);
}

void SearchDialog::RunSearch()
{
    QWidget *w = Window();
    if (m_busy || !w)
        return;
    m_busy = true;
    m_progress = std::make_unique<ScribProgress>();
    const SearchFormInput input = m_form.Take(ReadControls(w), m_entries);
    const std::string pageText = m_form.Saved().pageText;
    std::unique_ptr<RecSearch> query = BuildSearchQuery(input);

    SearchBusy busy(w->window(), [this] { CancelSearch(); });
    const std::vector<Publication *> publications = EnabledPublications();
    const bool onlyPresent = ShellSetting(RegistryValues::kSearchAvailable) != 0;
    std::int32_t count = -1;
    TextResultSet byText;
    try {
        if (HasPageText(pageText)) {
            byText = RunTextResultSet(*query, pageText, input, publications, onlyPresent);
            count = byText.count;
        } else {
            count = query->Run(m_progress.get(), &publications, onlyPresent);
        }
    } catch (const std::exception &e) {
        // A database error (xmsg, dbxmsg) or no memory for the result set: the current search
        // and its results stay as they were.
        busy.End();
        Prompter().Ask(PromptRequest {
            QStringLiteral("Scrib"), QString::fromLocal8Bit(e.what()), PromptButtons::Ok, PromptIcon::None, nullptr });
        m_progress.reset();
        m_busy = false;
        return;
    }
    busy.End();
    if (count == -1) {
        Prompter().Beep(PromptIcon::None);
        // The status bar would keep the last count, which reads as no hits: say what is missing.
        SetStatusText(QStringLiteral("Nothing to search for: give title words, text in the pages, an author, a call "
                                     "sign or a year (a month or a column alone is not enough)"));
        m_progress.reset();
        m_busy = false;
        return;
    }

    // The new current search, a fresh display order, no sort description.
    SetCurrentSearch(std::move(query), std::move(byText.hits), HasPageText(pageText) ? pageText : std::string());
    // No events are handled between the new set and its broadcast: a view that reads its rows
    // on demand (the results list) still holds the old set's row count until code 1.
    ScribProgress::ShowCount(count);
    NotifySearchList(NotifyCode::kNewResultSet);
    m_progress.reset();
    m_busy = false;
    if (!byText.errors.empty()) {
        // A damaged index costs only its own pages; the user learns which file it was.
        QStringList lines;
        for (const std::string &error : byText.errors)
            lines.append(QString::fromLocal8Bit(error.data(), static_cast<qsizetype>(error.size())));
        Prompter().Ask(PromptRequest {
            QStringLiteral("Scrib"), lines.join(QLatin1Char('\n')), PromptButtons::Ok, PromptIcon::Warning, nullptr });
    }
    if (ShellSetting(RegistryValues::kNoAutoResults) == 0)
        if (ShellServices *shell = Shell())
            shell->SendCommand(Cmd::SearchResults);
}

void SearchDialog::ContextHelp(QWidget *control, const QPoint &globalPos) const
{
    const QWidget *w = Window();
    // The click may land on an inner widget without an id, so the search climbs through the
    // parents. In the column list it starts at the viewport, reaches the list with id 105 and
    // shows topic 205.
    for (; control && control != w; control = control->parentWidget()) {
        const QVariant id = control->property("controlId");
        if (!id.isValid())
            continue;
        if (const int topic = SearchControlHelp(id.toInt()))
            AppHelp().ShowControlHelp(topic, globalPos);
        // The first control with an id settles the matter even if it has no topic, so a click in a
        // field inside a group box is not passed on to the box.
        return;
    }
}
