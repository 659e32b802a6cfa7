#pragma once
// What the application asks of the toolbar's page-number field: whether an issue is loaded,
// whether the page can move, the four page-turning commands, and the page state printing
// works from (publication, issue, page ordinal, article). The field implements it; while
// the toolbar holds only its placeholder, the application has none and the page commands do
// nothing (and are disabled).

#include <cstdint>

class Part;
class Publication;
class Rec;

class PageCommands {
public:
    virtual ~PageCommands() = default;
    virtual bool HasIssue() = 0;
    virtual bool CanGoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual void FirstPage() = 0;
    virtual void PrevPage() = 0;
    virtual void NextPage() = 0;
    virtual void LastPage() = 0;

    /// The publication and issue loaded (null when none), the ordinal of the page on screen,
    /// and the current article record (null when none). Printing needs all but the article.
    virtual Publication *PagePublication() { return nullptr; }
    virtual const Part *PageIssue() { return nullptr; }
    virtual std::int32_t PageOrdinal() { return 0; }
    virtual const Rec *PageArticle() { return nullptr; }
};
