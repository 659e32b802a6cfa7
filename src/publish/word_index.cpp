/*
 * Gathers issues, pages and word hits in running JSON arrays and maps, then assembles them into
 * one JSON object. The numbers handed out are positions in those arrays, so an issue is added
 * before the pages that refer to it. Page words are split and lower-cased as Latin-1 bytes,
 * rooted, and only then converted to UTF-8 as map keys.
 */
#include "word_index.h"

#include "label_text.h"

namespace {

bool IsWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
        || (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
}

unsigned char Lower(unsigned char c)
{
    // In both ranges a capital lies 0x20 below its small letter: 0xC9 becomes 0xE9. 0xD7 is the
    // multiplication sign, and 0xDF falls outside the range and stays as it is.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

std::vector<std::string> Latin1Tokens(const std::string &latin1)
{
    std::vector<std::string> out;
    std::string token;
    auto flush = [&] {
        if (!token.empty())
            out.push_back(token);
        token.clear();
    };
    for (const char c : latin1) {
        const auto u = static_cast<unsigned char>(c);
        if (IsWordByte(u))
            token += static_cast<char>(Lower(u));
        else
            flush();
    }
    // The last token has no separator after it: without this call "ab-cd" would give only "ab".
    flush();
    return out;
}

} // namespace

std::size_t WordIndexBuilder::AddIssue(const std::string &manifestUrl, const std::string &label)
{
    m_issues.Push(JsonValue::Array { manifestUrl, label });
    return m_issueCount++;
}

void WordIndexBuilder::AddPage(std::size_t issue, std::int32_t ordinal, const std::string &pageLabel,
    const std::string &article, const std::vector<PageWord> &words)
{
    std::int64_t articleNumber = -1;
    if (!article.empty()) {
        // The size is taken before the push, so a new label is numbered with the place it is about
        // to fill; a known label keeps its first number.
        auto [it, added] = m_articleIndex.emplace(article, m_articles.size());
        if (added)
            m_articles.push_back(article);
        articleNumber = static_cast<std::int64_t>(it->second);
    }
    m_pages.Push(JsonValue::Array { static_cast<std::int64_t>(issue), ordinal, pageLabel, articleNumber });
    // The count before the increment is the index of the row just pushed, so the two must advance
    // together.
    const auto page = static_cast<std::int64_t>(m_pageCount++);
    for (const PageWord &w : words) {
        for (const std::string &token : Latin1Tokens(w.text)) {
            // Rooted from the catalogue's own bytes (Latin-1), kept in the index as UTF-8.
            m_roots.ForEachRoot(token, [&](std::string root) {
                const std::string key = Latin1ToUtf8(root);
                // A token met again leaves its stored root unchanged, while its hits below are
                // still added.
                m_forms.emplace(Latin1ToUtf8(token), key);
                auto &hits = m_hits[key];
                hits.insert(hits.end(), { page, w.box.x, w.box.y, w.box.width, w.box.height });
            });
        }
    }
}

JsonValue WordIndexBuilder::Build() const
{
    JsonValue articles = JsonValue::MakeArray();
    for (const auto &a : m_articles)
        articles.Push(a);
    JsonValue::Object formEntries;
    for (const auto &[token, root] : m_forms)
        formEntries.emplace_back(token, root);
    JsonValue::Object rootEntries;
    for (const auto &[root, hits] : m_hits) {
        JsonValue::Array list;
        list.reserve(hits.size());
        for (const std::int64_t v : hits)
            list.emplace_back(v);
        rootEntries.emplace_back(root, std::move(list));
    }
    return JsonValue::MakeObject()
        .Set("issues", m_issues)
        .Set("articles", std::move(articles))
        .Set("pages", m_pages)
        .Set("forms", JsonValue(std::move(formEntries)))
        .Set("roots", JsonValue(std::move(rootEntries)));
}
