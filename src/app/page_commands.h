#pragma once
// What the application asks of the toolbar's page-number field: whether an issue is loaded,
// whether the page can move, and the four page-turning commands. The field implements it; while
// the toolbar holds only its placeholder, the application has none and the page commands do
// nothing (and are disabled).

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
};
