#pragma once
// The static text search of one publication: a compact JSON word index the site's page reads
// in the browser. Page words are split into tokens at every character that is neither a
// letter nor a digit (as the page's script splits a query) and lower-cased; each token is
// rooted as the text search roots it (PageWordRoots: w2r.bin, else the Snowball root; stop
// words and one-letter tokens left out). The index holds
//   "issues":   [[manifest URL, label], ...]
//   "articles": [label, ...]
//   "pages":    [[issue, ordinal, page label, article or -1], ...]
//   "forms":    {token: root}  (every token seen, so a query is rooted without the stemmer)
//   "roots":    {root: [page, x, y, w, h, page, x, y, w, h, ...]}  (every hit with its box)

#include "json_value.h"
#include "page_text.h"
#include "page_word_roots.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class WordIndexBuilder {
public:
    explicit WordIndexBuilder(PageWordRoots &roots)
        : m_roots(roots)
    {
    }
    /// Returns the issue's number in the index.
    std::size_t AddIssue(const std::string &manifestUrl, const std::string &label);
    /// `article`: the label of the article covering the page, or empty. Words are Latin-1.
    void AddPage(std::size_t issue, std::int32_t ordinal, const std::string &pageLabel, const std::string &article,
        const std::vector<PageWord> &words);
    JsonValue Build() const;

private:
    PageWordRoots &m_roots;
    JsonValue m_issues = JsonValue::MakeArray();
    std::vector<std::string> m_articles;
    std::map<std::string, std::size_t> m_articleIndex;
    JsonValue m_pages = JsonValue::MakeArray();
    std::size_t m_pageCount = 0;
    std::size_t m_issueCount = 0;
    std::map<std::string, std::string> m_forms;
    std::map<std::string, std::vector<std::int64_t>> m_hits;
};
