/*
 * Shows the current result set as a table and keeps its order, selection and state images in step
 * with the rest of the program. Fill starts each load: the model is refilled, then
 * SortAndWriteTexts sorts the Reclist, has the rows read again, restores the selection and
 * announces the sort. Outside changes come in through Notify, while double-click and Enter go
 * through ChooseRow, which changes the program's current result rather than the table. The sort
 * state, the column-width table and the last selected row are process-wide, so a list made later
 * starts from them.
 */
#include "result_list_window.h"

#include "current_results.h"
#include "rec_search.h"
#include "reclist.h"
#include "result_column_fit.h"
#include "result_list_model.h"
#include "result_list_settings.h"
#include "result_list_sort.h"
#include "results_printout.h"
#include "state_image.h"
#include "state_image_strip.h"

#include "prompt.h"
#include "registry.h"
#include "registry_values.h"
#include "shell_services.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStyledItemDelegate>

#include <exception>

namespace {
// Written by the selection signal and by SelectCurrentRow, and read by Enter. It is not reset when
// the list is refilled, so it can lie past the end of a shorter list; ChooseRow checks the range
// before using it.
int g_lastSelectedRow = 0;

// Shows the wait cursor for its lifetime.
class WaitCursor {
public:
    // Qt stacks override cursors, so the nested use in Fill and SortAndWriteTexts is balanced:
    // each object takes off one entry.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time and take off a cursor that someone else set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Draws the row's state image in front of the Title cell, where the list view kept it.
class StateImageDelegate : public QStyledItemDelegate {
public:
    explicit StateImageDelegate(ResultListWindow *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, so it must come first or it would
        // overwrite the image set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant state = index.data(ResultListModel::StateImageRole);
        if (!state.isValid())
            return;
        // Styles draw the icon only when this feature flag is set.
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon(m_list->StateImage(state.toInt()));
        option->decorationSize = QSize(m_list->StripSize(), m_list->StripSize());
    }

private:
    // The list is also the QObject parent and deletes the delegate, so the plain pointer owns
    // nothing.
    ResultListWindow *m_list;
};

// Null while there is no shell. The list then keeps the widths in the table and saves none on
// closing.
Registry *Settings()
{
    ShellServices *shell = Shell();
    return shell ? &shell->Settings() : nullptr;
}
} // namespace

ResultListWindow::ResultListWindow(QWidget *parent)
    : QTableView(parent)
    , m_model(new ResultListModel(this))
{
    setObjectName(QStringLiteral("ResultListWindow"));
    setProperty("controlId", kControlId);
    setAccessibleName(QStringLiteral("Search results"));
    setGeometry(0, 0, 400, 300);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The selection stays visible while another window has the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    // Rows of one height: the view then needs no per-row sizes, whatever the row count.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    // The state-image size is derived from this height further down, so the height has to be set
    // first.
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView *head = horizontalHeader();
    head->setSectionsClickable(true);
    head->setHighlightSections(false);
    head->setStretchLastSection(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setSectionResizeMode(QHeaderView::Interactive);
    connect(head, &QHeaderView::sectionClicked, this, &ResultListWindow::HeaderClicked);
    // The arrow shows the sort in force; a click on Page(s), which does not sort, leaves it.
    head->setSortIndicatorShown(true);
    connect(head, &QHeaderView::sortIndicatorChanged, this, &ResultListWindow::ShowSortIndicator);
    ShowSortIndicator();

    // The columns, widths from the setting (0: the heading's width in the interface font);
    // without it they fit their contents when first shown.
    ResultColumnWidths &widths = ResultColumnWidthTable();
    bool saved = false;
    if (Registry *settings = Settings())
        if (const auto text = settings->ReadSetting(RegistryValues::kResultColumns)) {
            // Only widths with a number in the text change. "120,,70" sets Title to 120 and Pub to
            // 70, because empty pieces are skipped, and the other six keep what the table holds.
            ReadResultColumns(text->toStdString(), widths);
            saved = true;
        }
    const QFontMetrics headingFont(head->font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    for (int c = 0; c < kResultColumnCount; ++c) {
        int w = widths[static_cast<std::size_t>(c)];
        if (w == 0)
            w = headingFont.horizontalAdvance(QString::fromLatin1(kResultHeadings[static_cast<std::size_t>(c)]))
                + margin;
        // A negative stored width, such as -5, becomes 0 here, while a stored 0 has already been
        // replaced by the heading's width.
        head->resizeSection(c, std::max(w, 0));
    }
    m_columnFit = new ResultColumnFit(this, !saved);

    // The state images in the strip that fits the row height.
    m_stripSize = StateStripSize(rows->defaultSectionSize());
    // Image numbers run from 1 to kCount and the array from 0, hence the n - 1 here and in
    // StateImage.
    for (int n = 1; n <= StateImage::kCount; ++n)
        m_stateImages[static_cast<std::size_t>(n - 1)] = StateImagePixmap(m_stripSize, n);
    setItemDelegateForColumn(kTitleColumn, new StateImageDelegate(this));
    setIconSize(QSize(m_stripSize, m_stripSize));

    // setModel installs a new selection model, so this connection must come after it. An empty
    // selection is ignored, which keeps the last row remembered when the selection is cleared.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [](const QItemSelection &selected) {
        if (!selected.isEmpty())
            g_lastSelectedRow = selected.indexes().first().row();
    });
    Fill();
}

ResultListWindow::~ResultListWindow() = default;

const QPixmap &ResultListWindow::StateImage(int index) const
{
    // A static empty pixmap, so that the returned reference stays valid for an index outside 1 to
    // kCount.
    static const QPixmap none;
    return index >= 1 && index <= StateImage::kCount ? m_stateImages[static_cast<std::size_t>(index - 1)] : none;
}

int ResultListWindow::LastSelectedRow()
{
    return g_lastSelectedRow;
}

void ResultListWindow::Notify(int code)
{
    if (!m_listening)
        return;
    // The code is tested bit by bit, and a new result set takes precedence over a changed current
    // result. Any code with neither bit only refreshes the state images.
    if (code & NotifyCode::kNewResultSet) {
        const RecSearch *search = CurrentSearch();
        if (search && search->ResultCount() > 0)
            Fill();
        else
            emit CloseRequested();
        return;
    }
    if (code & NotifyCode::kCurrentChanged) {
        if (!CurrentReclist())
            return;
        SelectCurrentRow();
        RefreshStateImages();
        return;
    }
    RefreshStateImages();
}

// The model is refilled before the checks, so rows of an earlier set do not linger when there is
// nothing to sort. A new set is then put in the order of the sort state already in force.
void ResultListWindow::Fill()
{
    m_model->Refill(); // every row goes; the count is that of the current Reclist
    if (!CurrentReclist())
        return;
    const WaitCursor wait;
    if (CurrentSearch())
        SortAndWriteTexts();
}

// An unsortable column or a missing result set ends this before anything changes, and nothing is
// announced. The inner block ends before AnnounceSort, so its wait cursor is gone when the
// listeners run; when called from Fill, Fill's own cursor is still up.
void ResultListWindow::SortAndWriteTexts()
{
    const int column = CurrentSortState().column;
    if (column < 0 || column >= kResultColumnCount || column == kPagesColumn || !CurrentReclist() || !CurrentSearch())
        return;
    {
        const WaitCursor wait;
        try {
            SortCurrentResults();
        } catch (const std::exception &e) {
            // A record that cannot be read: the order stays as it was.
            ShowMessage(QStringLiteral("Scrib"), QString::fromLocal8Bit(e.what()), PromptButtons::Ok, PromptIcon::Error,
                nullptr);
        }
        // Texts come on demand: the rows are told to read again, in their new order.
        m_model->Refill();
        // The sort keeps the same result current but may move it, say from row 0 to row 7, so the
        // selection and scroll position must be set again after the refill.
        SelectCurrentRow();
        RefreshStateImages();
        ShowSortIndicator();
    }
    AnnounceSort();
}

void ResultListWindow::ShowSortIndicator()
{
    const ResultSortState &sort = CurrentSortState();
    const Qt::SortOrder order = sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    QHeaderView *head = horizontalHeader();
    // setSortIndicator emits sortIndicatorChanged, which calls this method again. The comparison
    // ends that loop once the arrow agrees with the sort state.
    if (head->sortIndicatorSection() != sort.column || head->sortIndicatorOrder() != order)
        head->setSortIndicator(sort.column, order);
}

int ResultListWindow::ContentWidth() const
{
    return m_columnFit->ContentWidth();
}

void ResultListWindow::SelectCurrentRow()
{
    const int row = m_model->CurrentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, kTitleColumn);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Set here as well, because selectionChanged is not emitted when the row was already selected.
    g_lastSelectedRow = row;
    scrollTo(index);
}

void ResultListWindow::RefreshStateImages()
{
    const RecSearch *search = CurrentSearch();
    if (!CurrentReclist() || !search || search->ResultCount() == 0)
        return;
    ShellServices *shell = Shell();
    // The labels go to the model before it is told of the change, so that the images are worked
    // out from the new ones. Without a shell no disc counts as inserted.
    m_model->SetInsertedLabels(shell ? shell->InsertedDiscLabels() : QStringList());
    m_model->CurrentRowChanged();
}

void ResultListWindow::HeaderClicked(int column)
{
    if (!CurrentReclist() || column == kPagesColumn)
        return;
    // With Title ascending, a click on Title gives Title descending, and a click on Year gives
    // Year ascending. The state is shared by the whole process, so it also orders the next result
    // set.
    CurrentSortState() = SortAfterHeaderClick(CurrentSortState(), column);
    SortAndWriteTexts();
}

// A row number is a position in the sorted Reclist, not a result number. The table is not touched
// here; selection and images follow when Notify hears that the current result changed.
void ResultListWindow::ChooseRow(int row, bool openCurrent)
{
    const Reclist *order = CurrentReclist();
    if (!order || row < 0 || row >= order->Count())
        return;
    if (row == order->Current()) {
        if (openCurrent)
            NotifySearchList(NotifyCode::kOpenCurrent);
        return;
    }
    MakeResultCurrent(row); // SetCurrent, Position = ItemAt(row), code 2
}

void ResultListWindow::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    // Taken before the base class, whose own copy key would put just the current cell on the
    // clipboard.
    if (ctrl && event->key() == Qt::Key_C) {
        Copy();
        return;
    }
    if (ctrl && event->key() == Qt::Key_P) {
        Print();
        return;
    }
    if (ctrl && event->key() == Qt::Key_R) {
        if (QWidget *main = Shell() ? Shell()->MainWindow() : nullptr) {
            main->raise();
            main->activateWindow();
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Arrow keys reach the base class and move the selection, whose signal updates this row,
        // so Enter acts on the row last moved to.
        ChooseRow(g_lastSelectedRow, false);
        return;
    }
    QTableView::keyPressEvent(event);
}

void ResultListWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The event position is in viewport coordinates, as indexAt expects. A double-click below the
    // last row gives an invalid index and does nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        ChooseRow(index.row(), true);
}

bool ResultListWindow::ProcessCommand(int id)
{
    if (id == kPrintCommand) {
        Print();
        return true;
    }
    if (id == kCopyCommand) {
        Copy();
        return true;
    }
    return false;
}

void ResultListWindow::Copy()
{
    const WaitCursor wait; // every row's record is read
    const std::string text = m_model->CitationOfAllRows();
    // The citation text holds one byte per character in Latin-1; decoding it as UTF-8 would spoil
    // accented letters.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

QPrinter &ResultListWindow::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void ResultListWindow::Print()
{
    // The printer is kept between prints, so the page range chosen last time has to be cleared
    // before the dialog opens.
    QPrinter &printer = Printer();
    printer.setDocName(QStringLiteral("Search Results"));
    // The printout counts its pages as it goes; any page from 1 on may be asked for.
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, 9999);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ResultsPrintout printout(*this);
    // The abort dialog: a long list prints for a while; Cancel stops after the current page.
    QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Scrib"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    const auto proceed = [&progress](int page) {
        progress.setLabelText(QStringLiteral("Printing page %1").arg(page));
        // Printing runs on the interface thread, so without this call the label would not repaint
        // and a click on Cancel would not arrive. The dialog's modality keeps the user out of the
        // other windows meanwhile.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    try {
        // Exceptions must be caught here, since Qt does not support them passing through its event
        // handling.
        printout.Print(printer, proceed);
    } catch (const std::exception &e) {
        ShowMessage(
            QStringLiteral("Scrib"), QString::fromLocal8Bit(e.what()), PromptButtons::Ok, PromptIcon::Error, nullptr);
    }
}

bool ResultListWindow::CanClose()
{
    ResultColumnWidths widths {};
    // These are the header's present sizes, including any the user dragged. A stored 0 is thus
    // replaced by the pixel width worked out for the heading.
    for (int c = 0; c < kResultColumnCount; ++c)
        widths[static_cast<std::size_t>(c)] = horizontalHeader()->sectionSize(c);
    if (Registry *settings = Settings())
        settings->WriteSetting(RegistryValues::kResultColumns, QString::fromStdString(FormatResultColumns(widths)));
    return true;
}
