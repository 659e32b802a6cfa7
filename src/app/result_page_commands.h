#pragma once
// ResultPageCommands: the page state printing needs, read from the current result while the
// toolbar has no page-number field: the current result's publication, its issue, the
// article's first page and the article itself. It turns no pages.

#include "page_commands.h"
#include "rec.h"

class ResultPageCommands final : public PageCommands {
public:
    /// An issue is loaded when the current result's issue exists.
    bool HasIssue() override { return Refresh(); }
    bool CanGoBack() override { return false; }
    bool CanGoForward() override { return false; }
    void FirstPage() override { }
    void PrevPage() override { }
    void NextPage() override { }
    void LastPage() override { }

    Publication *PagePublication() override { return Refresh() ? m_publication : nullptr; }
    const Part *PageIssue() override { return Refresh() ? m_issue : nullptr; }
    std::int32_t PageOrdinal() override { return Refresh() ? m_ordinal : 0; }
    const Rec *PageArticle() override { return Refresh() ? &m_article : nullptr; }

private:
    bool Refresh();

    Rec m_article;
    Publication *m_publication = nullptr;
    const Part *m_issue = nullptr;
    std::int32_t m_ordinal = 0;
};
