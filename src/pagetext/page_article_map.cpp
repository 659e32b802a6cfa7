#include "page_article_map.h"

#include "publication.h"
#include "rec.h"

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
        for (const std::string &label : rec.PageLabels()) {
            const std::int32_t ordinal = part->OrdinalOfLabel(label);
            if (ordinal > 0)
                m_articles.emplace(PageKey { rec.Year(), rec.Month(), ordinal }, rec.RecordOffset());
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
