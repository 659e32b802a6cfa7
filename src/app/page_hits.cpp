/*
 * Keeps the hit pages of one issue together with the search, text and issue they were read for,
 * and reads the index again only when one of these changes. Showing a page selects its first hit,
 * while a step picks both page and word beforehand, so the two must agree on the remembered
 * ordinal. Marks are built on demand from that shared state.
 */
#include "page_hits.h"

#include "current_results.h"
#include "database_directory.h"
#include "page_text_index.h"
#include "page_text_query.h"
#include "page_word_roots.h"
#include "part.h"
#include "publication.h"
#include "rec_search.h"

#include <algorithm>
#include <exception>
#include <filesystem>

PageHits::PageHits() = default;
PageHits::~PageHits() = default;

// Needs a publication and an issue that are not null, and the query text already in m_text. The
// ordinal goes back to -1 so that PageShown picks a first hit afresh even when the page number is
// the same as before.
void PageHits::Load(const Publication *publication, const Part *issue)
{
    m_pages.clear();
    m_ordinal = -1;
    m_word.reset();
    const std::string path = PageTextIndexPath(DatabaseDirectory(), publication->FileName());
    std::error_code ec;
    // With the error code overload a failing check does not throw; it counts as no index, and so
    // no hits.
    if (!std::filesystem::exists(path, ec))
        return;
    try {
        if (!m_roots)
            m_roots = std::make_unique<PageWordRoots>();
        const PageTextIndex index = PageTextIndex::Open(path);
        m_pages = IssueHitPages(index, QueryRoots(m_text, *m_roots), issue->Year(), issue->Month(), *m_roots);
    } catch (const std::exception &) {
        // The search that found the result reported a damaged index; the page simply shows
        // no marks.
        m_pages.clear();
    }
}

HitMarks PageHits::PageShown(const Publication *publication, const Part *issue, std::int32_t ordinal)
{
    const RecSearch *search = CurrentSearch();
    const std::string &text = CurrentPageText();
    const TextHitPage *hit = search ? CurrentTextHit(search->Position()) : nullptr;
    // Marks only in the issue of the current result's hit: not after browsing elsewhere.
    const auto position = static_cast<std::size_t>(search ? search->Position() : 0); // >= 0 with a hit
    const bool found = publication && issue && hit && !text.empty() && position < search->Results().size()
        && search->Results()[position].publication == publication && hit->year == issue->Year()
        && hit->month == issue->Month();
    // Clearing the remembered search makes the next page that does belong to the hit's issue read
    // the index again.
    if (!found) {
        m_search = nullptr;
        m_publication = nullptr;
        m_pages.clear();
        m_word.reset();
        return {};
    }
    if (search != m_search || text != m_text || publication != m_publication || issue->Year() != m_year
        || issue->Month() != m_month) {
        m_search = search;
        m_text = text;
        m_publication = publication;
        m_year = issue->Year();
        m_month = issue->Month();
        Load(publication, issue);
    }
    // Advance has already stored its ordinal, so showing the page it chose skips this block and
    // keeps its word. After a step to the third word of page 7, PageShown with 7 leaves word 2
    // current; turning to page 9 by hand selects word 0, or none if 9 has no hits.
    if (ordinal != m_ordinal) {
        m_ordinal = ordinal;
        const bool hasHits
            = std::any_of(m_pages.begin(), m_pages.end(), [&](const HitPage &p) { return p.ordinal == ordinal; });
        m_word = hasHits ? std::optional<std::size_t>(0) : std::nullopt;
    }
    return Marks();
}

void PageHits::Forget()
{
    m_search = nullptr;
    m_publication = nullptr;
    m_pages.clear();
    m_ordinal = -1;
    m_word.reset();
}

HitMarks PageHits::Marks() const
{
    HitMarks marks = MarksOf(m_ordinal);
    if (!marks.boxes.empty())
        marks.current = m_word;
    return marks;
}

HitMarks PageHits::MarksOf(std::int32_t ordinal) const
{
    const auto page
        = std::find_if(m_pages.begin(), m_pages.end(), [&](const HitPage &p) { return p.ordinal == ordinal; });
    if (page == m_pages.end())
        return {};
    return { page->width, page->height, page->boxes, std::nullopt };
}

std::optional<PageHits::Step> PageHits::Advance(bool forward)
{
    const std::optional<HitStep> step = StepHit(m_pages, m_ordinal, m_word, forward);
    if (!step)
        return std::nullopt;
    // The place holds an index into m_pages, not an ordinal: with hit pages 3 and 8, index 1 makes
    // page 8 current.
    m_ordinal = m_pages[step->place.page].ordinal;
    m_word = step->place.word;
    const std::size_t count = HitCount(m_pages);
    Step out;
    out.ordinal = m_ordinal;
    out.alone = count == 1;
    out.status = QStringLiteral("Hit %1 of %2 in this issue").arg(HitNumber(m_pages, step->place)).arg(count);
    if (step->wrapped && !out.alone)
        out.status += forward ? QStringLiteral(": past the last, back to the first")
                              : QStringLiteral(": before the first, back to the last");
    return out;
}
