/*
 * Filters a text's tokens, then roots each by table lookup, stemming those the table lacks.
 */
#include "page_word_roots.h"

#include "stop_file.h"
#include "word_list.h"
#include "word_root_table.h"

std::string PageWordRoots::RootOfToken(std::string_view token)
{
    bool found = false;
    std::string root = RootOf(token, &found);
    if (!found && root.size() <= WordRootTable::kKeyLength) {
        if (!m_stemmer)
            m_stemmer = std::make_unique<SnowballStemmer>();
        root = m_stemmer->Root(root);
    }
    // Pages and queries are cut alike, so long roots still meet; two that agree in their first 16
    // bytes become one.
    if (root.size() > kPageRootWidth)
        root.resize(kPageRootWidth);
    return root;
}

void PageWordRoots::ForEachTokenOf(
    std::string_view text, std::string &scratch, const std::function<void(std::string_view)> &f)
{
    ForEachToken(text, scratch, [&](std::string_view token) {
        if (token.size() < 2 || token.find('\0') != std::string_view::npos || IsStopWord(token))
            return;
        f(token);
    });
}
