#pragma once
// PageHits: the hits of the current text search in the issue the viewer shows. While the current
// result was found by text in the pages and the issue shown is that of its hit page, the pages of
// the issue holding every word of the query come from the publication's page-text index; the page
// shown (in two-page view its facing page too) gets marks for its hit words (the current hit
// distinct), and Find Next / Find Previous step through them word by word and page by page,
// wrapping round at the ends of the issue.

#include "hit_overlay.h"
#include "issue_hits.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Part;
class PageWordRoots;
class Publication;
class RecSearch;

class PageHits {
public:
    PageHits();
    ~PageHits();

    /// The page shown now (null publication or issue: none); its marks, empty unless it is a page
    /// with hits. The hit a step chose stays current on its page; on another page with hits the
    /// first is current.
    HitMarks PageShown(const Publication *publication, const Part *issue, std::int32_t ordinal);
    /// Forgets the hits (a new search); the next page shown reads its own.
    void Forget();
    /// The issue shown has hits (the find commands are enabled).
    bool HasHits() const { return !m_pages.empty(); }

    struct Step {
        std::int32_t ordinal = 0; ///< the page of the new current hit
        QString status; ///< "Hit 3 of 12 in this issue", with a note when it wrapped round
        bool alone = false; ///< the only hit of the issue: the step came back to it
    };
    /// Makes the next (or previous) hit current; none without hits. The caller shows its page
    /// when it is another (PageShown then marks it) or sets Marks() on the page shown.
    std::optional<Step> Advance(bool forward);
    /// The marks of the page last shown, with the current hit.
    HitMarks Marks() const;
    /// The marks of another page of the issue last shown (the facing page of a spread), with no
    /// current hit; empty for a page without hits.
    HitMarks MarksOf(std::int32_t ordinal) const;

private:
    void Load(const Publication *publication, const Part *issue);

    // What the hit pages were read for: the search, its text and the issue.
    const RecSearch *m_search = nullptr;
    std::string m_text;
    const Publication *m_publication = nullptr;
    std::int32_t m_year = 0;
    std::int32_t m_month = 0;

    std::unique_ptr<PageWordRoots> m_roots;
    std::vector<HitPage> m_pages;
    std::int32_t m_ordinal = -1; // of the page shown
    std::optional<std::size_t> m_word; // its current hit
};
