#pragma once
// Words of texts: the ordered word list, splitting a text into words with the period rule and
// the delimiters of the word index, and normalising words to their roots.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// An ordered list of words (copies), duplicates allowed.
class WordList {
public:
    void Add(std::string word) { m_words.push_back(std::move(word)); }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_words.size()); }
    /// True when some word equals `word` ignoring case; in prefix mode when some word begins
    /// with `word`, ignoring case.
    bool Contains(std::string_view word, bool prefix = false) const;
    const std::vector<std::string> &Words() const { return m_words; }
    std::vector<std::string> &Words() { return m_words; }
    void Clear() { m_words.clear(); }

private:
    std::vector<std::string> m_words;
};

/// Filter flags of SplitWords.
enum SplitFlags : unsigned {
    kDropNumbers = 1, ///< tokens made only of digits
    kDropStopWords = 2, ///< stop words (IsStopWord on the token as written)
    kDropShort = 4, ///< tokens shorter than 2 characters
    kDropAll = 255,
};

/// The 31 characters at which texts are split into words.
inline constexpr std::string_view kWordDelimiters = " ,./?;:'\"[{]}=+-_)(*&^%$#@!\\|`~";

namespace word_list_detail {
constexpr std::array<bool, 256> MakeDelimiterTable()
{
    std::array<bool, 256> table {};
    for (char c : kWordDelimiters)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
inline constexpr std::array<bool, 256> kIsDelimiter = MakeDelimiterTable();
} // namespace word_list_detail

constexpr bool IsWordDelimiter(char c)
{
    return word_list_detail::kIsDelimiter[static_cast<unsigned char>(c)];
}

/// Calls `f(token)` for every token of `text` in order, before any filter: periods are dropped,
/// except that a period directly after another period becomes a blank; tokens end at the
/// delimiters. The tokens point into `scratch`, valid until its next use.
template <class F> void ForEachToken(std::string_view text, std::string &scratch, F &&f)
{
    scratch.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.')
            scratch += text[i];
        else if (i > 0 && text[i - 1] == '.')
            scratch += ' ';
    }
    const std::string_view copy = scratch;
    std::size_t pos = 0;
    while (pos < copy.size()) {
        while (pos < copy.size() && IsWordDelimiter(copy[pos]))
            ++pos;
        std::size_t end = pos;
        while (end < copy.size() && !IsWordDelimiter(copy[end]))
            ++end;
        if (end == pos)
            break;
        f(copy.substr(pos, end - pos));
        pos = end;
    }
}

/// Calls `f(key)` for every token ForEachToken gives, in the same order, where `key` is the
/// token's first N characters with a-z in upper case (valid during the call). Nothing is
/// copied beyond those N characters: for tests that look only at a word's start.
template <std::size_t N, class F> void ForEachTokenKey(std::string_view text, F &&f)
{
    std::array<char, N> key {};
    std::size_t length = 0; // of the current token, periods left out
    const auto flush = [&] {
        if (length > 0)
            f(std::string_view(key.data(), length < N ? length : N));
        length = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (i > 0 && text[i - 1] == '.')
                flush(); // the second of two periods is a blank
            continue; // a single period is dropped: the token goes on
        }
        if (IsWordDelimiter(c)) {
            flush();
            continue;
        }
        if (length < N)
            key[length] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        ++length;
    }
    flush();
}

/// Appends the words of `text` to `list` and returns it. Periods are dropped, except that a
/// period directly after another period becomes a blank (U.S.A. -> USA, a..b -> a b).
WordList &SplitWords(std::string_view text, unsigned flags, WordList &list);
WordList SplitWords(std::string_view text, unsigned flags);

/// SplitWords with the stop test supplied by the caller (the indexer filters with the stop
/// list it is about to write, not with the program's loaded one).
WordList &SplitWordsWith(
    std::string_view text, unsigned flags, WordList &list, const std::function<bool(std::string_view)> &isStopWord);

/// Replaces every word of the list by RootOf of it.
void NormalizeWords(WordList &list);
