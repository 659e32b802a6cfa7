/*
 * Checks word readings against a dictionary the caller passes in. A text is stripped to its core,
 * then looked up as written and in small letters, so neither punctuation nor a leading capital
 * hides a word. One path only proposes other spellings; the other rewrites the page's word list by
 * merging neighbours, and needs boxes and line and block marks set beforehand.
 */
#include "word_fragments.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsLetter(char c)
{
    // isalpha is undefined for negative values, which accented Latin-1 bytes have where char is
    // signed.
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || u >= 0xc0;
}

bool Known(const std::string &core, const IsDictionaryWord &isWord)
{
    if (core.empty())
        return false;
    if (isWord(core))
        return true;
    std::string lower = core;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower != core && isWord(lower);
}

} // namespace

// Trims the ends only: "(don't)." gives "don't". A text without letters, such as "12.", gives an
// empty string, which Known rejects.
std::string WordCore(const std::string &text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && !IsLetter(text[from]))
        ++from;
    while (to > from && !IsLetter(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

std::vector<std::string> DictionaryAlternatives(
    const std::string &text, const SymbolChoices &choices, const IsDictionaryWord &isWord)
{
    std::vector<std::string> out;
    if (choices.size() != text.size() || Known(WordCore(text), isWord))
        return out;
    std::vector<std::pair<float, std::string>> found;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const auto &symbol = choices[i];
        if (symbol.empty() || symbol.front().first != text.substr(i, 1))
            return out; // not the characters of this text
        for (std::size_t k = 1; k < symbol.size(); ++k) {
            const auto &[reading, score] = symbol[k];
            // With the character read at 1.0, a runner-up at 3.5 is 2.5 behind and is tried; one
            // at 4.5 is 3.5 behind and is skipped.
            const float behind = score - symbol.front().second;
            if (reading.size() != 1 || behind > kCloseScore)
                continue;
            std::string variant = text;
            variant[i] = reading[0];
            if (Known(WordCore(variant), isWord))
                found.emplace_back(behind, std::move(variant));
        }
    }
    // Sorting before the cut keeps the closest variants, and a repeated one at its best place.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[behind, variant] : found)
        if (out.size() < kMaxAlternatives && std::find(out.begin(), out.end(), variant) == out.end())
            out.push_back(std::move(variant));
    return out;
}

void JoinSplitWords(std::vector<PageWord> &words, const IsDictionaryWord &isWord)
{
    std::vector<PageWord> out;
    out.reserve(words.size());
    for (PageWord &w : words) {
        if (!out.empty() && !w.lineStart && !w.blockStart) {
            // This may itself be a join, so a word in three pieces comes together only when its
            // first two already make a dictionary word.
            PageWord &a = out.back();
            const std::int32_t gap = w.box.x - (a.box.x + a.box.width);
            const std::int32_t height = std::max(a.box.height, w.box.height);
            const bool overlap = w.box.y < a.box.y + a.box.height && a.box.y < w.box.y + w.box.height;
            const bool uncertain = std::min(a.confidence, w.confidence) < kUncertainBelow;
            // Only letters meet at the split: "end. The" is two words however it reads.
            const bool letters = IsLetter(a.text.back()) && IsLetter(w.text.front());
            // At height 20 a gap of 9 passes (18 < 20) and 10 does not; the boxes may overlap by
            // two pixels.
            if (uncertain && overlap && letters && gap >= -2 && 2 * gap < height) {
                const std::string joined = a.text + w.text;
                if (Known(WordCore(joined), isWord)
                    && !(Known(WordCore(a.text), isWord) && Known(WordCore(w.text), isWord))) {
                    const std::int32_t x1 = std::max(a.box.x + a.box.width, w.box.x + w.box.width);
                    const std::int32_t y0 = std::min(a.box.y, w.box.y);
                    const std::int32_t y1 = std::max(a.box.y + a.box.height, w.box.y + w.box.height);
                    a.box = { a.box.x, y0, x1 - a.box.x, y1 - y0 };
                    a.text = joined.substr(0, kMaxWordBytes);
                    a.confidence = std::min(a.confidence, w.confidence);
                    // They were spellings of the first piece alone.
                    a.alternatives.clear();
                    continue;
                }
            }
        }
        out.push_back(std::move(w));
    }
    words = std::move(out);
}
