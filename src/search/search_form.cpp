/*
 * Moves the last query between the Search tab's controls and a saved copy held as plain values.
 * Take writes the saved query and returns the search input, and Restore turns it back into control
 * values against whatever entry list the new window has. A column selection is saved as entry text
 * rather than as positions, so it survives a list that has changed in between. The click rules
 * alter only the SearchControls handed to them; the saved query changes only in Take and Clear.
 * Selection flags match entries by position, so both must come from the same list.
 */
#include "search_form.h"

#include "catalogue.h"
#include "publication.h"

#include <algorithm>
#include <cctype>

namespace {
// Compares byte by byte after tolower. When one text is the start of the other the shorter comes
// first, so "Antenna" precedes "antennas".
int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
        // behaviour is undefined.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void DeselectAll(SearchControls &controls)
{
    std::fill(controls.selected.begin(), controls.selected.end(), false);
}

bool AnySelected(const SearchControls &controls)
{
    return std::find(controls.selected.begin(), controls.selected.end(), true) != controls.selected.end();
}
} // namespace

void SortColumnEntries(std::vector<std::string> &entries)
{
    // Entries equal but for letter case keep their order, as the list box inserts them.
    std::stable_sort(entries.begin(), entries.end(),
        [](const std::string &a, const std::string &b) { return CompareIgnoringCase(a, b) < 0; });
}

std::vector<std::string> ColumnListEntries()
{
    std::vector<std::string> entries;
    Catalogue &catalogue = Catalogue::Instance();
    Publication *pub = nullptr;
    for (const std::string *name = catalogue.FirstColumn(&pub); name; name = catalogue.NextColumn(&pub))
        if (pub && pub->Enabled)
            entries.push_back(ColumnEntryText(*name, pub->ShortName()));
    SortColumnEntries(entries);
    return entries;
}

void AnyClicked(SearchControls &controls)
{
    controls.any = true;
    controls.none = false;
    DeselectAll(controls);
}

void NoneClicked(SearchControls &controls)
{
    controls.none = true;
    controls.any = false;
    DeselectAll(controls);
}

void ColumnSelectionChanged(SearchControls &controls)
{
    const bool some = AnySelected(controls);
    controls.any = !some;
    if (some)
        controls.none = false;
}

std::string SelectionCountText(const SearchControls &controls)
{
    const auto n = std::count(controls.selected.begin(), controls.selected.end(), true);
    return n > 0 ? "Sel: " + std::to_string(n) : std::string();
}

SearchControls SearchForm::Restore(const std::vector<std::string> &entries) const
{
    SearchControls c;
    c.title = m_saved.title;
    c.pageText = m_saved.pageText;
    c.lastName = m_saved.lastName;
    c.firstName = m_saved.firstName;
    c.callSign = m_saved.callSign;
    c.yearText = m_saved.yearText;
    // The defaults of SearchControls have Any checked, so both radios are cleared before the saved
    // state decides.
    c.any = false;
    c.none = false;
    c.selected.assign(entries.size(), false);
    // Saved entries leave both radios off even when no entry is found in the list any more; Take
    // reads that state as Any.
    if (!m_saved.selectedEntries.empty()) {
        // An entry no longer listed (its publication disabled since) is simply not selected.
        for (const std::string &text : m_saved.selectedEntries) {
            const auto it = std::find_if(entries.begin(), entries.end(),
                [&](const std::string &entry) { return CompareIgnoringCase(entry, text) == 0; });
            if (it != entries.end())
                c.selected[static_cast<std::size_t>(it - entries.begin())] = true;
        }
    } else if (m_saved.none) {
        c.none = true;
    } else {
        c.any = true;
    }
    // An index outside 0 to 12 is shown as Any, so a saved 13 becomes 0.
    c.month = m_saved.month >= 0 && m_saved.month < static_cast<int>(kMonthChoices.size()) ? m_saved.month : 0;
    return c;
}

void SearchForm::Clear()
{
    m_saved = SavedQuery {};
}

SearchFormInput SearchForm::Take(const SearchControls &controls, const std::vector<std::string> &entries)
{
    m_saved.title = controls.title;
    m_saved.pageText = controls.pageText;
    m_saved.lastName = controls.lastName;
    m_saved.firstName = controls.firstName;
    m_saved.callSign = controls.callSign;
    m_saved.yearText = controls.yearText;
    // The old selection and None flag go first, because each branch below sets only its own part
    // and would otherwise leave the previous choice behind.
    m_saved.selectedEntries.clear();
    m_saved.selectedNames.clear();
    m_saved.none = false;

    SearchFormInput input;
    input.title = controls.title;
    input.lastName = controls.lastName;
    input.firstName = controls.firstName;
    input.callSign = controls.callSign;
    input.yearText = controls.yearText;
    // Any is tested first and so wins over None and over any selection flags.
    if (controls.any) {
        input.columns = ColumnChoice::Any;
    } else if (controls.none) {
        input.columns = ColumnChoice::None;
        m_saved.none = true;
    } else {
        // Both lengths bound the loop: entries beyond the end of a shorter flag list count as not
        // selected.
        for (std::size_t i = 0; i < entries.size() && i < controls.selected.size(); ++i) {
            if (controls.selected[i]) {
                m_saved.selectedEntries.push_back(entries[i]);
                m_saved.selectedNames.push_back(BareColumnName(entries[i]));
            }
        }
        // Neither radio and no entry: no column test, as with Any.
        input.columns = m_saved.selectedEntries.empty() ? ColumnChoice::Any : ColumnChoice::Selected;
        // These are the full entry texts; BuildSearchQuery cuts them to bare names.
        input.selectedColumns = m_saved.selectedEntries;
    }
    // The month is stored unchecked, since Restore and BuildSearchQuery each check its range when
    // they use it.
    m_saved.month = controls.month;
    input.month = controls.month;
    return input;
}
