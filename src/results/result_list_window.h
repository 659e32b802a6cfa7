#pragma once
// ResultListWindow: the results list, the client of the results window. A table of the
// current result set in eight columns (widths from "ResultColumns"), sorted by the column the
// user clicks, with the current row selected and marked by its state image, which also tells
// whether the result's disc can be read. It follows the result-list notifications, moves the
// current result on double-click and Enter, copies the whole list as citation lines (Ctrl+C)
// and prints it (Ctrl+P).

#include "search_list_notify.h"

#include <QTableView>

#include <array>
#include <memory>

class QPrinter;
class ResultColumnFit;
class ResultListModel;

class ResultListWindow : public QTableView, public SearchListNotify {
    Q_OBJECT
public:
    static constexpr int kControlId = 44444;
    static constexpr int kPrintCommand = 701;
    static constexpr int kCopyCommand = 24323;

    /// Sets the list up: reads "ResultColumns", makes the columns and the state images for its
    /// row height, and fills it from the current result set.
    explicit ResultListWindow(QWidget *parent = nullptr);
    ~ResultListWindow() override;

    ResultListModel *Model() const { return m_model; }
    /// The size of the state-image strip chosen for the row height (10, 13, 16 or 20).
    int StripSize() const { return m_stripSize; }
    const QPixmap &StateImage(int index) const;
    /// The row that last became selected (process-wide, 0 at start).
    static int LastSelectedRow();

    void Notify(int code) override;
    /// The window closed: later notifications are not heard (it is released soon after).
    void StopListening() { m_listening = false; }
    /// Commands 701 (print) and 24323 (copy); false for others.
    bool ProcessCommand(int id);
    /// Copy: every row's citation line on the clipboard.
    void Copy();
    /// Print: the print dialog, then the printout on the printer it chose.
    void Print();
    /// The printer of the list, made on the first print and kept.
    QPrinter &Printer();
    /// The close query: saves the column widths to "ResultColumns". Always agrees.
    bool CanClose();
    /// The width that shows every column's contents (Title up to a limit): how wide a results
    /// window without a saved placement opens.
    int ContentWidth() const;
    /// The header click on `column`.
    void HeaderClicked(int column);

signals:
    /// A new result set without results: the results window should close.
    void CloseRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Fill();
    void SortAndWriteTexts();
    void SelectCurrentRow();
    void RefreshStateImages();
    /// The header's sort arrow on the column and in the direction the rows are sorted.
    void ShowSortIndicator();
    /// Double-click and Enter on a row: the current row opens its pages (double-click only),
    /// another row becomes current.
    void ChooseRow(int row, bool openCurrent);

    ResultListModel *m_model;
    int m_stripSize = 10;
    std::array<QPixmap, 6> m_stateImages;
    std::unique_ptr<QPrinter> m_printer;
    ResultColumnFit *m_columnFit = nullptr;
    bool m_listening = true;
};
