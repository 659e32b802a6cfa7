#pragma once
// SearchForm: what the Search tab remembers between searches and the rules of its Columns
// controls, on plain values. The tab's window comes and goes with its tab; the form object
// stays, so each new window shows the query of the last search again. The widget mirrors
// SearchControls and calls these rules; nothing here knows a widget.

#include "search_query.h"

#include <string>
#include <vector>

/// The form's controls as values: the six text fields (the words searched in the pages
/// among them), the Any and None radios, the
/// selection of each Columns entry (list order) and the month index (0 = Any).
struct SearchControls {
    std::string title;
    std::string pageText;
    std::string lastName;
    std::string firstName;
    std::string callSign;
    std::string yearText;
    bool any = true;
    bool none = false;
    std::vector<bool> selected;
    int month = 0;
    bool operator==(const SearchControls &) const = default;
};

/// The query as read at the last search.
struct SavedQuery {
    std::string title;
    std::string pageText;
    std::string lastName;
    std::string firstName;
    std::string callSign;
    std::string yearText;
    /// The full texts of the selected Columns entries, and the same cut before " [".
    std::vector<std::string> selectedEntries;
    std::vector<std::string> selectedNames;
    bool none = false;
    int month = 0;
};

/// The Columns list: "name [SHORT]" for every column of every enabled publication, sorted as
/// the list box sorts (letter case ignored).
std::vector<std::string> ColumnListEntries();
/// Sorts entries as the Columns list does.
void SortColumnEntries(std::vector<std::string> &entries);

// --- the rules of the Columns group ----------------------------------------------------------

/// Any was clicked (an auto radio: it is checked now): None goes off, every entry is deselected.
void AnyClicked(SearchControls &controls);
/// None was clicked: Any goes off, every entry is deselected.
void NoneClicked(SearchControls &controls);
/// The list's selection changed: some entry selected unchecks Any and None, none checks Any.
void ColumnSelectionChanged(SearchControls &controls);
/// "Sel: %d" while entries are selected, else empty.
std::string SelectionCountText(const SearchControls &controls);

class SearchForm {
public:
    const SavedQuery &Saved() const { return m_saved; }

    /// The controls as a new window shows them: the saved texts and month, the saved entries
    /// selected again (each the first entry equal to it, letter case ignored), else None or Any
    /// as saved. `entries` is the window's Columns list.
    SearchControls Restore(const std::vector<std::string> &entries) const;
    /// Forgets the saved query (every text empty, no selection, Any, month Any).
    void Clear();
    /// Reads the controls into the saved query and returns the search input they make (the
    /// page text is searched apart: Saved().pageText).
    SearchFormInput Take(const SearchControls &controls, const std::vector<std::string> &entries);

private:
    SavedQuery m_saved;
};
