#pragma once
// Which article covers a page: the records' page lists (start page and page list texts)
// turned into page ordinals of their issues. When several articles share a page, the one
// stored first in the records section is the page's article.

#include "page_text.h"

#include <cstdint>
#include <map>
#include <optional>

class Publication;

class PageArticleMap {
public:
    /// Reads every record of the publication once, through its date index. Throws the file
    /// errors of the database layer.
    explicit PageArticleMap(Publication &publication);

    /// The record offset of the article covering the page, or none.
    std::optional<std::int32_t> ArticleAt(const PageKey &key) const;

private:
    std::map<PageKey, std::int32_t> m_articles;
};
