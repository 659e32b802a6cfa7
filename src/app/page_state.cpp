/*
 * Holds which publication, issue, article and page ordinal are current, and turns every change of
 * them into what the field, issue line and pane show. Page commands, typed labels, browsing,
 * search results and files opened by path set these members first and then call LoadPage, which
 * finds the drive, shows the file and drops the issue if that fails. Notifications enter through
 * Notify. Ordinals count from 1, and 0 from the spread functions means no page.
 */
#include "page_state.h"

#include "browse_articles.h"
#include "browse_tree.h"
#include "cd_drive_list.h"
#include "current_results.h"
#include "disc_prompt.h"
#include "page_file_lookup.h"
#include "part.h"
#include "prompt.h"
#include "publication.h"
#include "rec_search.h"
#include "reclist.h"
#include "spreads.h"
#include "volumes.h"
#include "xmsg.h"

#include <QFileInfo>

namespace {
// Gives the lookups a reference to work with when the services carry no volumes.
const Volumes &VolumesOr(const Volumes *volumes)
{
    return volumes ? *volumes : NoVolumes();
}

QString FromDb(const std::string &text)
{
    return QString::fromStdString(text);
}
} // namespace

QString IssueLineText(const QString &shortName, const QString &monthName, int year, int pageCount)
{
    return QStringLiteral("%1, %2 %3 (%4 pages)").arg(shortName, monthName).arg(year).arg(pageCount);
}

PageState::PageState(PageServices services, PageView &view)
    : m_services(services)
    , m_view(view)
{
}

Prompt &PageState::Prompter() const
{
    return m_services.prompt ? *m_services.prompt : AppPrompt();
}

// In two-page view the question is whether a spread precedes this one, not whether a page does: on
// the right page of the first spread the ordinal may exceed 1 with nothing to go back to.
bool PageState::CanGoBack() const
{
    if (HasIssue() && m_twoPages)
        return PreviousSpreadStart(m_issue->ValidOrdinal(m_ordinal), m_issue->PageCount()) != 0;
    return HasIssue() && m_issue->ValidOrdinal(m_ordinal) > 1;
}

bool PageState::CanGoForward() const
{
    if (HasIssue() && m_twoPages)
        return NextSpreadStart(m_issue->ValidOrdinal(m_ordinal), m_issue->PageCount()) != 0;
    return HasIssue() && m_issue->ValidOrdinal(m_ordinal) < m_issue->PageCount();
}

// Turning two pages on reloads the current page so that its partner joins it; turning them off
// only changes the flag, which the next load reads.
void PageState::SetTwoPages(bool on)
{
    if (on == m_twoPages)
        return;
    m_twoPages = on;
    if (on && HasIssue() && m_ordinal >= 0)
        LoadPage();
}

// The other page of the current spread, whichever side is current: with left 4 and right 5, page 4
// gives 5 and page 5 gives 4. A page alone gives 0.
std::int32_t PageState::PartnerOrdinal() const
{
    if (!m_twoPages || !HasIssue())
        return 0;
    const Spread s = SpreadOf(m_issue->ValidOrdinal(m_ordinal), m_issue->PageCount());
    return s.left == m_ordinal ? s.right : s.left;
}

// Chooses which page of a spread becomes current when turning to it: the left if its file is
// there, otherwise the right. Needs a loaded issue. While no drive root is known, every page
// counts as there.
std::int32_t PageState::SpreadLanding(std::int32_t ordinal) const
{
    const std::int32_t count = m_issue->PageCount();
    const Spread s = SpreadOf(ordinal, count, [&](std::int32_t n) {
        if (m_driveRoot.isEmpty())
            return true;
        const QString path = DrivePath(m_driveRoot, FromDb(m_issue->ImageFileName(n)));
        return m_services.fileExists ? m_services.fileExists(path) : QFileInfo::exists(path);
    });
    if (s.left != 0)
        return s.left;
    if (s.right != 0)
        return s.right;
    // Neither file was found, so the spread is taken again without the file test and LoadPage gets
    // to try its page. With 6 and 7 both absent this lands on 6.
    const Spread print = SpreadOf(ordinal, count);
    return print.left != 0 ? print.left : print.right;
}

void PageState::FirstPage()
{
    if (!HasIssue())
        return;
    m_ordinal = m_issue->ClampOrdinal(1);
    LoadPage();
}

void PageState::PrevPage()
{
    if (!CanGoBack())
        return;
    const std::int32_t n = m_issue->ValidOrdinal(m_ordinal);
    // The spread start may be a page whose file is absent, hence the detour through SpreadLanding;
    // a single page just steps by one, from 8 to 7.
    m_ordinal = m_twoPages ? SpreadLanding(PreviousSpreadStart(n, m_issue->PageCount())) : m_issue->ClampOrdinal(n - 1);
    LoadPage();
}

void PageState::NextPage()
{
    if (!CanGoForward())
        return;
    const std::int32_t n = m_issue->ValidOrdinal(m_ordinal);
    m_ordinal = m_twoPages ? SpreadLanding(NextSpreadStart(n, m_issue->PageCount())) : m_issue->ClampOrdinal(n + 1);
    LoadPage();
}

void PageState::LastPage()
{
    if (!HasIssue())
        return;
    // The last page may be the right half of its spread, in which case the left half becomes
    // current.
    m_ordinal = m_twoPages ? SpreadLanding(m_issue->PageCount()) : m_issue->ClampOrdinal(m_issue->PageCount());
    LoadPage();
}

QString PageState::CurrentLabel() const
{
    if (!HasIssue() || m_ordinal < 0)
        return QString();
    return FromDb(m_issue->PageLabel(m_ordinal).value_or(std::string()));
}

// Shows the page the members now describe; callers set publication, issue, article and ordinal
// beforehand. An empty path at the end stands for failure of any kind (no pane, no drive, no
// readable file) and unloads the issue.
void PageState::LoadPage()
{
    // The disc prompt and the window's error box run nested event loops, in which another load
    // may start (a disc arriving broadcasts code 8): the newest load stands, an older one stops.
    const std::uint64_t serial = ++m_loadSerial;
    QString path;
    // Taken before anything that may run an event loop, so it belongs to the ordinal this load
    // started with.
    QString label = CurrentLabel();
    std::optional<QString> drive;
    if (m_view.HasPane()) {
        if (HasIssue() && m_ordinal >= 0) {
            const DiscLookup lookup { m_services.registry, VolumesOr(m_services.volumes), Prompter(),
                [this](bool busy) { m_view.SetBusy(busy); } };
            drive = DriveForDisplay(*m_publication, m_article.Year(), lookup);
            // A newer load may have replaced or cleared the issue during the lookup, so the
            // members must not be used before this test.
            if (serial != m_loadSerial)
                return;
            if (drive)
                path = DrivePath(*drive, FromDb(m_issue->ImageFileName(m_ordinal)));
        }
        // A page file that cannot be read (gone with its disc, damaged) leaves nothing loaded
        // rather than the field naming a page the window does not show.
        if (!path.isEmpty() && !ShowCurrent(path, *drive))
            path.clear();
        // Showing the file can run an event loop as well; without this second test an older load
        // would blank the page a newer one had put up.
        if (serial != m_loadSerial)
            return;
        if (path.isEmpty()) {
            label.clear();
            m_view.ShowPageFile(path);
        }
    }
    // Must come before ShowLabel and ShowPlace, which look at the issue to decide between filling
    // and blanking their texts.
    if (path.isEmpty()) {
        m_publication = nullptr;
        m_issue = nullptr;
    }
    // Set only for a page that was shown; IssuePages and SpreadLanding build their paths from it.
    m_driveRoot = drive && !path.isEmpty() ? *drive : QString();
    ShowLabel(label);
    ShowPlace(label);
    if (drive && !path.isEmpty())
        ReadAheadNext(*drive);
}

// Entry i describes ordinal i + 1. The list is empty until a page of the issue has been shown from
// a drive, since the paths need its root.
std::vector<PageState::StripEntry> PageState::IssuePages() const
{
    std::vector<StripEntry> pages;
    if (!HasIssue() || m_driveRoot.isEmpty())
        return pages;
    const std::int32_t count = m_issue->PageCount();
    // A negative count would turn into a huge size in the cast.
    pages.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t n = 1; n <= count; ++n)
        pages.push_back({ FromDb(m_issue->PageLabel(n).value_or(std::string())),
            DrivePath(m_driveRoot, FromDb(m_issue->ImageFileName(n))) });
    return pages;
}

// Invalid ordinals are ignored, and so is the current page, which would otherwise be loaded again.
void PageState::GoToOrdinal(std::int32_t ordinal)
{
    if (!HasIssue() || m_issue->ValidOrdinal(ordinal) == 0 || ordinal == m_ordinal)
        return;
    m_ordinal = ordinal;
    LoadPage();
}

// The month and year come from the current article record, so whoever changes the issue must set
// them there too. Without an issue or a label the place is sent blank, with zero counts.
void PageState::ShowPlace(const QString &label)
{
    if (!HasIssue() || label.isEmpty()) {
        m_view.ShowPlace(QString(), QString(), QString(), 0, 0);
        return;
    }
    m_view.ShowPlace(FromDb(m_publication->ShortName()),
        QStringLiteral("%1 %2").arg(FromDb(m_article.MonthName())).arg(m_article.Year()), label, m_issue->PageCount(),
        m_ordinal);
}

// A false result makes LoadPage unload the issue.
bool PageState::ShowCurrent(const QString &path, const QString &driveRoot)
{
    if (!m_twoPages)
        return m_view.ShowPageFile(path);
    const Spread s = SpreadOf(m_issue->ValidOrdinal(m_ordinal), m_issue->PageCount());
    // For a page alone on the right (left 0, right 1) the partner is 0: its path is empty and the
    // last argument is true, as the empty side is the left.
    const std::int32_t partner = s.left == m_ordinal ? s.right : s.left;
    return m_view.ShowSpread(path,
        partner != 0 ? DrivePath(driveRoot, FromDb(m_issue->ImageFileName(partner))) : QString(), partner == s.left);
}

void PageState::ReadAheadNext(const QString &driveRoot)
{
    // On the last page there is nothing to read ahead.
    if (!HasIssue() || m_ordinal < 1 || m_ordinal >= m_issue->PageCount())
        return;
    if (!m_twoPages) {
        m_view.ReadAhead(DrivePath(driveRoot, FromDb(m_issue->ImageFileName(m_ordinal + 1))));
        return;
    }
    // Both pages of the next spread.
    const std::int32_t count = m_issue->PageCount();
    const Spread next = SpreadOf(NextSpreadStart(m_ordinal, count), count);
    if (next.left != 0)
        m_view.ReadAhead(DrivePath(driveRoot, FromDb(m_issue->ImageFileName(next.left))));
    if (next.right != 0)
        m_view.ReadAheadPartner(DrivePath(driveRoot, FromDb(m_issue->ImageFileName(next.right))));
}

// Writes the field without it being taken for typing. The text read back becomes m_shownText,
// which Enter looks up and a refused keystroke restores.
void PageState::ShowLabel(const QString &label)
{
    // Setting the text calls TextChanged at once; the flag makes it return instead of checking the
    // label as user input.
    m_updating = true;
    m_view.SetFieldText(label.left(kMaxLabelLength));
    m_updating = false;
    m_shownText = m_view.FieldText().left(kMaxLabelLength + 1);
    if (!m_view.HasIssueLine())
        return;
    if (HasIssue() && !label.isEmpty())
        m_view.SetIssueLine(IssueLineText(
            FromDb(m_publication->ShortName()), FromDb(m_article.MonthName()), m_article.Year(), m_issue->PageCount()));
    else
        m_view.SetIssueLine(QString());
}

// Accepts a text while some label of the issue can still begin with it. With labels 12 and 13, "1"
// is kept, but "14" beeps and the field goes back to "1". Without an issue the field is blanked.
void PageState::TextChanged()
{
    if (m_updating)
        return;
    if (HasIssue()) {
        const QString text = m_view.FieldText();
        if (text.isEmpty() || m_issue->IsLabelPrefix(text.toStdString())) {
            m_shownText = text;
            return;
        }
    }
    Prompter().Beep(PromptIcon::None);
    ShowLabel(HasIssue() ? m_shownText : QString());
}

// Returns whether the key was used, which is so even for an unknown label: that only beeps and
// leaves page and text as they are.
bool PageState::EnterPressed()
{
    if (!HasIssue())
        return false;
    const std::int32_t n = m_issue->OrdinalOfLabel(m_shownText.toStdString());
    if (n <= 0) {
        Prompter().Beep(PromptIcon::None);
    } else {
        m_ordinal = n;
        LoadPage();
    }
    return true;
}

// Typed text that was not confirmed with Enter is dropped for the current page's label.
void PageState::FocusLost()
{
    ShowLabel(CurrentLabel());
}

void PageState::ShowPageFile(const QString &path)
{
    // For a file belonging to an issue, only the ordinal is used from here on: LoadPage builds the
    // path again from the drive it finds. The article record is reduced to year and month, which
    // the drive lookup and the issue line read.
    if (const std::optional<IssuePage> found = FindIssuePage(path, VolumesOr(m_services.volumes))) {
        m_publication = found->publication;
        m_issue = found->issue;
        m_article.SetYear(found->issue->Year());
        m_article.SetMonth(static_cast<std::int16_t>(found->issue->Month()));
        m_article.SetStartPageNumber(0);
        m_article.SetPageList(std::string());
        m_ordinal = found->ordinal;
        LoadPage();
        return;
    }
    // A page outside any issue: shown, with nothing loaded to turn pages in.
    m_publication = nullptr;
    m_issue = nullptr;
    if (m_view.HasPane())
        m_view.ShowPageFile(path);
    ShowLabel(QString());
    ShowPlace(QString());
}

// The code is a set of bits, so one call can take several of these branches, in this order.
void PageState::Notify(int code)
{
    using namespace NotifyCode;
    if (code & kBrowseRequest)
        IssueChosen();
    // A new order of the same results (a sort) keeps the page shown.
    if ((code & (kCurrentChanged | kOpenCurrent)) && !(code & kOrderChanged))
        CurrentResultChanged();
    if (code & (kNewResultSet | kVolumeChanged))
        ResultsOrDiscsChanged((code & kNewResultSet) != 0);
}

void PageState::IssueChosen()
{
    const browse_id &request = BrowseRequest();
    m_publication = request.publication;
    if (m_publication) {
        m_issue = m_publication->FindPart(request.year, request.month);
        // An article whose start page has no matching label opens the issue at page 1, as does a
        // request without an article.
        if (const std::optional<Rec> &article = BrowseRequestArticle()) {
            // An article of the issue: it becomes current, shown from its start page.
            m_article = *article;
            const std::int32_t first = m_issue ? m_issue->OrdinalOfLabel(m_article.StartPageText()) : -1;
            m_ordinal = first > 0 ? first : 1;
        } else {
            m_article.SetYear(request.year);
            m_article.SetMonth(static_cast<std::int16_t>(request.month));
            m_article.SetStartPageNumber(0);
            m_article.SetPageList(std::string());
            m_ordinal = 1;
        }
        LoadPage();
    }
}

// These tests are what lets LoadCurrentResult use the search without checking it.
void PageState::CurrentResultChanged()
{
    if (CurrentReclist() && CurrentSearch() && CurrentSearch()->ResultCount() > 0)
        LoadCurrentResult();
}

void PageState::ResultsOrDiscsChanged(bool newResultSet)
{
    if (CurrentReclist())
        MoveToMountedResult(newResultSet);
}

void PageState::LoadCurrentResult()
{
    try {
        // Fills m_article and returns the publication it belongs to; the issue is then found by
        // the article's year and month.
        m_publication = CurrentSearch()->Current(m_article);
    } catch (const xmsg &e) {
        // A record that cannot be read: nothing is loaded, and the user learns why.
        m_publication = nullptr;
        m_issue = nullptr;
        PromptRequest request;
        request.caption = QStringLiteral("Scrib");
        request.text = QString::fromUtf8(e.what());
        request.icon = PromptIcon::Warning;
        Prompter().Ask(request);
    }
    if (m_publication) {
        m_issue = m_publication->FindPart(m_article.Year(), m_article.Month());
        // With -1 LoadPage shows no file and unloads the issue.
        m_ordinal = m_issue ? m_issue->OrdinalOfLabel(m_article.StartPageText()) : -1;
        // A result found by text in the pages opens at the page of its hit.
        const TextHitPage *hit = CurrentTextHit(CurrentSearch()->Position());
        // The hit's page replaces the article's start page only if it lies in the same issue and
        // its ordinal exists there.
        if (m_issue && hit && hit->year == m_article.Year() && hit->month == m_article.Month()
            && m_issue->ValidOrdinal(hit->ordinal) != 0)
            m_ordinal = hit->ordinal;
    } else {
        m_issue = nullptr;
    }
    // Runs after a failure too, so that field, issue line and pane are blanked.
    LoadPage();
}

// Moves the current result to one whose disc is inserted. Entries of the list and positions in the
// search are different numbers: with items 4, 0, 2, moving to entry 1 sets the list to 1 and the
// search to 0. If no entry qualifies, the current one stays.
void PageState::MoveToMountedResult(bool newResultSet)
{
    Reclist *order = CurrentReclist();
    RecSearch *search = CurrentSearch();
    if (!order || order->Count() == 0)
        return;
    if (newResultSet) {
        order->SetCurrent(0);
        if (search)
            search->SetPosition(order->ItemAt(0));
    }
    if (!search || search->ResultCount() == 0)
        return;
    const Volumes &volumes = VolumesOr(m_services.volumes);
    QStringList inserted;
    // The first call rebuilds the drive list, the following ones continue through it until no
    // label is left.
    for (auto label = CdDrives().CdLabels(CdDriveList::kRebuild, volumes); label;
         label = CdDrives().CdLabels(0, volumes))
        inserted.append(*label);
    // Reads the record to learn its year, since the disc label depends on it. A result without a
    // publication or with no label counts as not inserted.
    auto mounted = [&](std::int32_t entry) {
        Rec rec;
        try {
            Publication *pub = search->GetResult(order->ItemAt(entry), rec);
            const std::optional<std::string> label = pub ? pub->DiskLabel(rec.Year()) : std::nullopt;
            if (!label || label->empty())
                return false;
            const QString wanted = FromDb(*label);
            for (const QString &have : inserted) {
                if (have.compare(wanted, Qt::CaseInsensitive) == 0)
                    return true;
            }
        } catch (const xmsg &) {
            // A record that cannot be read is not one to move to.
        }
        return false;
    };
    // The current entry stays when its disc is in; otherwise the first entry whose disc is.
    const std::int32_t current = order->Current();
    if (mounted(current))
        return;
    for (std::int32_t entry = 0; entry < order->Count(); ++entry) {
        if (entry != current && mounted(entry)) {
            order->SetCurrent(entry);
            search->SetPosition(order->ItemAt(entry));
            // Sent after both list and search have moved, because Notify answers this code by
            // loading the search's current result.
            NotifySearchList(NotifyCode::kCurrentChanged);
            return;
        }
    }
}
