/*
 * Keeps one result set for the whole program in a function-local static and hands out plain
 * pointers and references into it. A new search replaces the search, order, hits and page text in
 * one call, and clearing empties them together, so pointers taken before either call must not be
 * used after it. Moving to another row updates the order and then the search before the broadcast,
 * so listeners read matching values.
 */
#include "current_results.h"

#include "rec_search.h"
#include "reclist.h"
#include "search_list_notify.h"

namespace {
struct CurrentResults {
    std::unique_ptr<RecSearch> search;
    std::unique_ptr<Reclist> order;
    std::string sortDescription;
    std::vector<TextHitPage> hits;
    std::string pageText;
};

CurrentResults &Current()
{
    static CurrentResults current;
    return current;
}
} // namespace

RecSearch *CurrentSearch()
{
    return Current().search.get();
}

Reclist *CurrentReclist()
{
    return Current().order.get();
}

void SetCurrentSearch(std::unique_ptr<RecSearch> search)
{
    SetCurrentSearch(std::move(search), {});
}

void SetCurrentSearch(std::unique_ptr<RecSearch> search, std::vector<TextHitPage> hits, std::string pageText)
{
    CurrentResults &current = Current();
    current.hits = std::move(hits);
    current.pageText = std::move(pageText);
    std::unique_ptr<Reclist> order;
    if (search && search->ResultCount() > 0)
        order = std::make_unique<Reclist>(search->ResultCount());
    // The old order goes first: it describes the old search.
    current.order = std::move(order);
    current.search = std::move(search);
    current.sortDescription.clear();
}

const TextHitPage *CurrentTextHit(std::int32_t i)
{
    const std::vector<TextHitPage> &hits = Current().hits;
    // The sign is tested before the cast, because -1 as an unsigned size would be a huge index.
    return i >= 0 && static_cast<std::size_t>(i) < hits.size() ? &hits[static_cast<std::size_t>(i)] : nullptr;
}

const std::string &CurrentPageText()
{
    return Current().pageText;
}

bool MakeResultCurrent(int row)
{
    CurrentResults &current = Current();
    if (!current.search || !current.order || row < 0 || row >= current.order->Count())
        return false;
    current.order->SetCurrent(row);
    // The row is a display position and the search wants a result index: with an order of 2, 0, 1,
    // row 0 sets position 2.
    current.search->SetPosition(current.order->ItemAt(row));
    NotifySearchList(NotifyCode::kCurrentChanged);
    return true;
}

const std::string &SortDescription()
{
    return Current().sortDescription;
}

void SetSortDescription(std::string text)
{
    Current().sortDescription = std::move(text);
}

void ClearCurrentResults()
{
    CurrentResults &current = Current();
    current.order.reset();
    current.search.reset();
    current.sortDescription.clear();
    current.hits.clear();
    current.pageText.clear();
}
