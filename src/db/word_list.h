#pragma once
// Words of texts: the ordered word list, splitting a text into words with the period rule and
// the delimiters of the word index, and normalising words to their roots.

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
    kDropNumbers = 1,   ///< tokens made only of digits
    kDropStopWords = 2, ///< stop words (IsStopWord on the token as written)
    kDropShort = 4,     ///< tokens shorter than 2 characters
    kDropAll = 255,
};

/// The 31 characters at which texts are split into words.
inline constexpr std::string_view kWordDelimiters = " ,./?;:'\"[{]}=+-_)(*&^%$#@!\\|`~";

/// Appends the words of `text` to `list` and returns it. Periods are dropped, except that a
/// period directly after another period becomes a blank (U.S.A. -> USA, a..b -> a b).
WordList &SplitWords(std::string_view text, unsigned flags, WordList &list);
WordList SplitWords(std::string_view text, unsigned flags);

/// SplitWords with the stop test supplied by the caller (the indexer filters with the stop
/// list it is about to write, not with the program's loaded one).
WordList &SplitWordsWith(std::string_view text, unsigned flags, WordList &list,
                         const std::function<bool(std::string_view)> &isStopWord);

/// Replaces every word of the list by RootOf of it.
void NormalizeWords(WordList &list);
