#include "word_list.h"

#include "stop_file.h"
#include "text_line.h"
#include "word_root_table.h"

#include <array>

bool WordList::Contains(std::string_view word, bool prefix) const
{
    for (const auto &w : m_words)
        if (prefix ? StartsWithNoCase(w, word) : EqualsNoCase(w, word))
            return true;
    return false;
}

namespace {
constexpr std::array<bool, 256> MakeDelimiterTable()
{
    std::array<bool, 256> table{};
    for (char c : kWordDelimiters)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr auto kIsDelimiter = MakeDelimiterTable();

bool AllDigits(std::string_view token)
{
    for (char c : token)
        if (!IsDigit(c))
            return false;
    return true;
}
} // namespace

WordList &SplitWordsWith(std::string_view text, unsigned flags, WordList &list,
                         const std::function<bool(std::string_view)> &isStopWord)
{
    // The period rule first: the copy drops periods, but a period that follows a period of
    // the text becomes a blank.
    std::string copy;
    copy.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.')
            copy += text[i];
        else if (i > 0 && text[i - 1] == '.')
            copy += ' ';
    }
    std::size_t pos = 0;
    while (pos < copy.size()) {
        while (pos < copy.size() && kIsDelimiter[static_cast<unsigned char>(copy[pos])])
            ++pos;
        std::size_t end = pos;
        while (end < copy.size() && !kIsDelimiter[static_cast<unsigned char>(copy[end])])
            ++end;
        if (end == pos)
            break;
        const std::string_view token = std::string_view(copy).substr(pos, end - pos);
        pos = end;
        if ((flags & kDropShort) && token.size() < 2)
            continue;
        if ((flags & kDropNumbers) && AllDigits(token))
            continue;
        if ((flags & kDropStopWords) && isStopWord && isStopWord(token))
            continue;
        list.Add(std::string(token));
    }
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
