#pragma once
// PageState: the viewer's current page: which publication, which issue, which page of it and
// which article, and the one place that turns that state into a page on screen. It follows the
// result-list notifications (an issue chosen in the browse tree, another current result, a new
// result set, a disc that came or went), finds the drive holding the issue's disc (asking for it
// when allowed), builds the page image path and hands it to its view. The page-number field
// (PageEdit) is the thin widget over it; printing reads the article, issue and page from here.
//
// An issue is loaded while both CurrentPublication() and CurrentIssue() are set.

#include "search_list_notify.h"

#include "rec.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class Part;
class Prompt;
class Publication;
class Registry;
class Volumes;

/// How the next page shown is reached: elsewhere (another article or issue, a page file) or
/// turned to within the issue shown.
enum class PageOpening { Elsewhere, Turn };

/// What the page state drives: the field's text, the issue line, the pane that shows page
/// files, the wait cursor. Tests give a recording double.
class PageView {
public:
    virtual ~PageView() = default;
    /// Sets the field's text; the state reads it back with FieldText().
    virtual void SetFieldText(const QString &text) = 0;
    virtual QString FieldText() const = 0;
    /// False when there is no issue line (its text is then never set).
    virtual bool HasIssueLine() const = 0;
    virtual void SetIssueLine(const QString &text) = 0;
    /// False when there is no navigator pane to show pages in.
    virtual bool HasPane() const = 0;
    /// Shows a page image file in the document window; an empty path clears it. False when the
    /// file could not be shown (the window has told the user why).
    virtual bool ShowPageFile(const QString &path) = 0;
    /// The two-page view: shows `path` as the current page with `partner` facing it (on the
    /// left when `partnerOnLeft`; empty: the page is alone in its spread). False as for
    /// ShowPageFile.
    virtual bool ShowSpread(const QString &path, const QString &partner, bool partnerOnLeft)
    {
        (void)partner, (void)partnerOnLeft;
        return ShowPageFile(path);
    }
    /// The partner of the next spread, read ahead beside ReadAhead's page.
    virtual void ReadAheadPartner(const QString &path) { (void)path; }
    /// The page most likely wanted next (the page after the one shown), to be read ahead.
    virtual void ReadAhead(const QString &path) { (void)path; }
    /// Says how the page about to be shown is reached, so that it opens at its top-left corner
    /// or at its top with the horizontal offset kept.
    virtual void SetPageOpening(PageOpening opening) { (void)opening; }
    /// A line for the status bar (a label that names no page).
    virtual void SetStatusText(const QString &text) { (void)text; }
    /// The wait cursor while the drives are searched.
    virtual void SetBusy(bool busy) { (void)busy; }
    /// Where the page shown sits, after each page shown (all empty and 0 when nothing of an
    /// issue is shown): the publication's short name, the issue ("March 1995"), the page label,
    /// the issue's page count and the page's ordinal.
    virtual void ShowPlace(
        const QString &publication, const QString &issue, const QString &label, int pageCount, int ordinal)
    {
        (void)publication, (void)issue, (void)label, (void)pageCount, (void)ordinal;
    }
};

/// The services the state needs (not owned; they outlive it).
struct PageServices {
    Registry &registry;
    const Volumes *volumes; ///< null: no drive holds any disc
    Prompt *prompt = nullptr; ///< null: the program's prompt (AppPrompt())
    /// Whether a page file is there (the two-page view lands on the page of a spread that is);
    /// null: the file system.
    std::function<bool(const QString &path)> fileExists = {};
};

class PageState : public SearchListNotify {
public:
    /// The field holds at most this many characters.
    static constexpr int kMaxLabelLength = 38;

    PageState(PageServices services, PageView &view);

    const Rec &CurrentArticle() const { return m_article; }
    Publication *CurrentPublication() const { return m_publication; }
    const Part *CurrentIssue() const { return m_issue; }
    std::int32_t CurrentOrdinal() const { return m_ordinal; }
    /// The last text accepted in the field.
    const QString &ShownText() const { return m_shownText; }

    bool HasIssue() const { return m_publication && m_issue; }

    /// One page of the loaded issue, for the thumbnail strip: its label and its file on the
    /// drive the page shown came from.
    struct StripEntry {
        QString label;
        QString path;
    };
    /// Every page of the loaded issue in ordinal order; empty without an issue.
    std::vector<StripEntry> IssuePages() const;
    /// Shows the page of this ordinal (1 = the first) of the loaded issue; others do nothing.
    void GoToOrdinal(std::int32_t ordinal);
    bool CanGoBack() const;
    bool CanGoForward() const;
    /// The two-page view: the page commands move by spread (the cover alone, then even-odd
    /// pairs), the current page is the left one of a spread (the right one when the left page's
    /// file is missing), and each page is shown with its partner. Switching it shows the current
    /// page's spread (or the page alone) at once.
    void SetTwoPages(bool on);
    bool TwoPages() const { return m_twoPages; }
    /// The ordinal of the page facing the current one (0: none, or not in the two-page view).
    std::int32_t PartnerOrdinal() const;
    /// The page commands 3014, 3001, 3002, 3016.
    void FirstPage();
    void PrevPage();
    void NextPage();
    void LastPage();

    /// Shows the current page (opened at the top-left corner of a page of another place, or at
    /// the top of a page turned to within the issue): finds the disc of the article's year (asking for it when it is
    /// owned and prompting is on), builds the path from the current CD-ROM drive and shows it.
    /// Without a path the issue is no longer loaded and the display is cleared.
    void LoadPage(PageOpening opening = PageOpening::Elsewhere);
    /// Sets the field's text (the program's own change), reads it back as the accepted text, and
    /// sets the issue line ("%s, %s %d (%d pages)" while an issue is loaded and `label` is not
    /// empty, else empty).
    void ShowLabel(const QString &label);

    /// The field's text changed by the user: accepted when an issue is loaded and the text is
    /// empty or the start of a label; otherwise a beep and the accepted text comes back.
    void TextChanged();
    /// Enter in the field: true when handled (an issue is loaded); a label that names no page beeps.
    bool EnterPressed();
    /// The field lost the focus: a label not confirmed with Enter gives way to the page's own.
    void FocusLost();

    /// A page file given by name (the command line, a second copy): shown as the page of its
    /// issue when it is one (a page file of an issue on a disc of the drive list), otherwise
    /// shown on its own with nothing loaded.
    void ShowPageFile(const QString &path);

    /// The result-list broadcast, decoded into the handlers below.
    void Notify(int code) override;

private:
    /// An issue was chosen in the browse tree: its first page.
    void IssueChosen();
    /// The current result changed (or is to be opened): its page.
    void CurrentResultChanged();
    /// A new result set, or a disc came or went: the current result moves to one whose disc is
    /// in (a new set starts at its first entry).
    void ResultsOrDiscsChanged(bool newResultSet);
    QString CurrentLabel() const;
    void LoadCurrentResult();
    void MoveToMountedResult(bool newResultSet);
    void ReadAheadNext(const QString &driveRoot);
    /// Shows the page at `path` (with its partner in the two-page view); false when it failed.
    bool ShowCurrent(const QString &path, const QString &driveRoot);
    /// The page a spread move lands on: the left page of the spread of `ordinal`, or the right
    /// one when the left page's file is missing from the drive of the page shown.
    std::int32_t SpreadLanding(std::int32_t ordinal) const;
    void ShowPlace(const QString &label);
    Prompt &Prompter() const;

    PageServices m_services;
    PageView &m_view;
    Rec m_article;
    Publication *m_publication = nullptr;
    const Part *m_issue = nullptr;
    std::int32_t m_ordinal = -1;
    bool m_updating = false;
    std::uint64_t m_loadSerial = 0; // counts LoadPage calls, so a nested one wins
    QString m_shownText;
    QString m_driveRoot; // of the page shown
    bool m_twoPages = false;
};

/// The page runs of an issue as the reader types them: "C1-C2, 1-20, C3-C4".
QString PageRangeText(const Part &issue);

/// The issue line of a loaded issue: "%s, %s %d (%d pages)" with the short name, the month
/// name, the year and the page count.
QString IssueLineText(const QString &shortName, const QString &monthName, int year, int pageCount);
