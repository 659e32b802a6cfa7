#include "page_article_map.h"

#include "publication.h"
#include "rec.h"

#include <string>
#include <vector>

PageArticleMap::PageArticleMap(Publication &publication)
{
    IndexFile &dates = publication.DateIndex();
    const std::int32_t count = dates.Count();
    Rec rec;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!dates.ReadRecord(i, rec))
            continue;
        const Part *part = publication.FindPart(rec.Year(), rec.Month());
        if (!part)
            continue;
        // The start page opens the article even when it adds no label of its own (Cover).
        std::vector<std::string> labels = rec.PageLabels();
        labels.push_back(rec.StartPageText());
        for (const std::string &label : labels) {
            const std::int32_t ordinal = part->OrdinalOfLabel(label);
            if (ordinal <= 0)
                continue;
            // Of several articles on one page, the first in the records section: the date
            // index may list equal dates in any order.
            const auto [it, added]
                = m_articles.emplace(PageKey { rec.Year(), rec.Month(), ordinal }, rec.RecordOffset());
            if (!added && rec.RecordOffset() < it->second)
                it->second = rec.RecordOffset();
        }
    }
}

std::optional<std::int32_t> PageArticleMap::ArticleAt(const PageKey &key) const
{
    const auto it = m_articles.find(key);
    if (it == m_articles.end())
        return std::nullopt;
    return it->second;
}
