/*
 * Splits texts into words, filters them by flags and tests or normalises the resulting list. The
 * SplitWords overloads end in SplitWordsWith, which takes its tokens from ForEachToken; they
 * differ in supplying the program's loaded stop list as the test. Words are added to what the list
 * already holds.
 */
#include "word_list.h"

#include "stop_file.h"
#include "text_line.h"
#include "word_root_table.h"

bool WordList::Contains(std::string_view word, bool prefix) const
{
    // In prefix mode the list's word is the longer side: "data" finds "DATABASE", not the reverse.
    for (const auto &w : m_words)
        if (prefix ? StartsWithNoCase(w, word) : EqualsNoCase(w, word))
            return true;
    return false;
}

namespace {
bool AllDigits(std::string_view token)
{
    for (char c : token)
        if (!IsDigit(c))
            return false;
    return true;
}
} // namespace

WordList &SplitWordsWith(
    std::string_view text, unsigned flags, WordList &list, const std::function<bool(std::string_view)> &isStopWord)
{
    std::string scratch;
    ForEachToken(text, scratch, [&](std::string_view token) {
        // Lengths are taken after periods are dropped: "U.S." arrives as "US" and stays.
        if ((flags & kDropShort) && token.size() < 2)
            return;
        if ((flags & kDropNumbers) && AllDigits(token))
            return;
        if ((flags & kDropStopWords) && isStopWord && isStopWord(token))
            return;
        // Copied because the token points into scratch, which ends with this call.
        list.Add(std::string(token));
    });
    return list;
}

WordList &SplitWords(std::string_view text, unsigned flags, WordList &list)
{
    static const std::function<bool(std::string_view)> stop = [](std::string_view w) { return IsStopWord(w); };
    return SplitWordsWith(text, flags, list, stop);
}

WordList SplitWords(std::string_view text, unsigned flags)
{
    WordList list;
    SplitWords(text, flags, list);
    return list;
}

void NormalizeWords(WordList &list)
{
    for (auto &w : list.Words())
        w = RootOf(w);
}
