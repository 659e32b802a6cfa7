#include "word_correction.h"

#include <algorithm>
#include <map>

namespace {

// Shorter words are too easily another word.
constexpr std::size_t kShortest = 3;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::string Lower(std::string s)
{
    for (char &c : s)
        c = IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

bool AllLetters(const std::string &s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), IsAsciiLetter);
}

bool Known(const std::string &core, const std::string &lower, const IsDictionaryWord &isWord)
{
    return isWord(lower) || (lower != core && isWord(core));
}

// `lower` in the case of `model`: all capitals, a capital first, or small.
std::string InCaseOf(std::string lower, const std::string &model)
{
    if (model.size() > 1 && std::all_of(model.begin(), model.end(), IsCapital)) {
        for (char &c : lower)
            c = static_cast<char>(c - 'a' + 'A');
    } else if (!lower.empty() && IsCapital(model.front()))
        lower.front() = static_cast<char>(lower.front() - 'a' + 'A');
    return lower;
}

// The dictionary words one edit from `lower` (small letters), at most two: two are no answer.
std::vector<std::string> DictionaryNeighbours(const std::string &lower, const IsDictionaryWord &isWord)
{
    std::vector<std::string> found;
    auto tryWord = [&](const std::string &w) {
        if (found.size() < 2 && w.size() >= kShortest && std::find(found.begin(), found.end(), w) == found.end()
            && isWord(w))
            found.push_back(w);
    };
    for (std::size_t i = 0; i < lower.size() && found.size() < 2; ++i) {
        std::string w = lower;
        for (char c = 'a'; c <= 'z'; ++c)
            if (c != lower[i]) {
                w[i] = c;
                tryWord(w);
            }
    }
    for (std::size_t i = 0; i <= lower.size() && found.size() < 2; ++i)
        for (char c = 'a'; c <= 'z'; ++c)
            tryWord(lower.substr(0, i) + c + lower.substr(i));
    for (std::size_t i = 0; i < lower.size() && found.size() < 2; ++i)
        tryWord(lower.substr(0, i) + lower.substr(i + 1));
    return found;
}

// The word of `vocabulary` closest to `lower` within `allowed` edits, the more frequent of two
// as close; empty when none is, or two as close are as frequent.
std::string ClosestPageWord(
    const std::string &lower, const std::map<std::string, std::size_t> &vocabulary, std::size_t allowed)
{
    std::string best;
    std::size_t bestEdits = allowed + 1, bestCount = 0;
    bool tie = false;
    for (const auto &[word, count] : vocabulary) {
        const std::size_t edits = EditDistance(lower, word, std::min(allowed, bestEdits));
        if (edits > allowed || edits > bestEdits)
            continue;
        if (edits < bestEdits || count > bestCount) {
            best = word;
            bestEdits = edits;
            bestCount = count;
            tie = false;
        } else if (count == bestCount)
            tie = true;
    }
    return tie ? std::string() : best;
}

} // namespace

std::size_t EditDistance(const std::string &a, const std::string &b, std::size_t limit)
{
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit)
        return limit + 1;
    std::vector<std::size_t> row(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0) });
            diagonal = up;
            least = std::min(least, row[j]);
        }
        if (least > limit)
            return limit + 1;
    }
    return std::min(row[m], limit + 1);
}

std::size_t PageWordEdits(std::size_t letters)
{
    return letters >= 8 ? 3 : letters >= 5 ? 2 : 1;
}

std::size_t CorrectMisreadWords(std::vector<PageWord> &words, const IsDictionaryWord &isWord)
{
    // The page's vocabulary: its dictionary words read with some confidence, and how often.
    std::map<std::string, std::size_t> vocabulary;
    for (const PageWord &w : words) {
        const std::string core = WordCore(w.text);
        if (w.confidence < kPageVocabularyFrom || core.size() < kShortest || !AllLetters(core))
            continue;
        if (const std::string lower = Lower(core); Known(core, lower, isWord))
            ++vocabulary[lower];
    }
    std::size_t corrected = 0;
    for (PageWord &w : words) {
        const std::string core = WordCore(w.text);
        if (core.size() < kShortest || !AllLetters(core) || std::any_of(w.text.begin(), w.text.end(), IsDigit))
            continue; // numbers, part numbers ("tbe1" too), short words
        const std::string lower = Lower(core);
        if (Known(core, lower, isWord))
            continue;
        // A word the engine was sure of may be a name or a term of the trade the dictionary
        // lacks ("balun" is two edits from "value"): it moves one edit at most, to a word of the
        // page, never by the dictionary alone.
        const bool sure = w.confidence >= kUncertainBelow;
        std::string best = ClosestPageWord(lower, vocabulary, sure ? 1 : PageWordEdits(lower.size()));
        if (best.empty() && !sure)
            if (const auto near = DictionaryNeighbours(lower, isWord); near.size() == 1)
                best = near.front();
        if (best.empty())
            continue;
        const std::size_t at = w.text.find(core);
        const std::string text
            = (w.text.substr(0, at) + InCaseOf(best, core) + w.text.substr(at + core.size())).substr(0, kMaxWordBytes);
        std::erase(w.alternatives, text);
        w.alternatives.insert(w.alternatives.begin(), w.text);
        if (w.alternatives.size() > kMaxAlternatives)
            w.alternatives.resize(kMaxAlternatives);
        w.text = text;
        // A correction is a guess: posted as uncertain words are, with the reading as read, a
        // search for either finds the page.
        w.confidence = std::min<std::uint8_t>(w.confidence, kUncertainBelow - 1);
        ++corrected;
    }
    return corrected;
}
