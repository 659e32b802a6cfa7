// Second thoughts on uncertain words, with a small dictionary standing in for the engine's.

#include "word_fragments.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Tests two treatments of doubtful words that share a dictionary callback. JoinSplitWords merges
// neighbouring pieces within the vector it is given, going by gap, confidence, line starts and
// spelling. DictionaryAlternatives returns other spellings built from the runner-up characters of
// a single word.
const std::set<std::string> kDictionary
    = { "capacitors", "capacitor", "the", "figure", "before", "tune", "tone", "end", "tuner" };

bool InDictionary(const std::string &w)
{
    return kDictionary.count(w) > 0;
}

// All words share one top and height, so only the horizontal gap varies: a second piece at 110
// after one ending at 100 leaves 10 pixels and may join, while one at 125 leaves 25 and may not.
PageWord Word(std::string text, std::int32_t x, std::int32_t width, std::uint8_t confidence, bool line = false)
{
    PageWord w { std::move(text), { x, 100, width, 40 }, confidence };
    w.lineStart = line;
    return w;
}

std::vector<std::string> Texts(const std::vector<PageWord> &words)
{
    std::vector<std::string> out;
    for (const auto &w : words)
        out.push_back(w.text);
    return out;
}

} // namespace

TEST(WordFragments, SplitWordsAreJoinedOnlyWhenTheWholeIsAWordAndAPieceIsNot)
{
    struct Row {
        const char *name;
        std::vector<PageWord> words;
        std::vector<std::string> joined;
    };
    const Row rows[] = {
        { "split inside a word, uncertain, close", { Word("Capac", 0, 100, 40), Word("itors,", 110, 100, 50) },
            { "Capacitors," } },
        { "both pieces certain", { Word("Capac", 0, 100, 90), Word("itors", 110, 100, 95) }, { "Capac", "itors" } },
        { "a gap of a word space or more", { Word("Capac", 0, 100, 40), Word("itors", 125, 100, 40) },
            { "Capac", "itors" } },
        { "two words that happen to make one", { Word("tune", 0, 80, 40), Word("r", 85, 20, 40) }, { "tuner" } },
        { "both pieces are words", { Word("the", 0, 60, 40), Word("end", 65, 60, 40) }, { "the", "end" } },
        { "punctuation between them", { Word("Capac.", 0, 100, 40), Word("itors", 110, 100, 40) },
            { "Capac.", "itors" } },
        { "the second starts a line", { Word("Capac", 0, 100, 40), Word("itors", 110, 100, 40, true) },
            { "Capac", "itors" } },
        { "not a word together", { Word("Capac", 0, 100, 40), Word("itorz", 110, 100, 40) }, { "Capac", "itorz" } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<PageWord> words = row.words;
        JoinSplitWords(words, InDictionary);
        EXPECT_EQ(Texts(words), row.joined);
    }
    // Uses the first row again, so that row must remain one that joins. The box runs from 0 to 110
    // + 100 = 210, and the confidence is the lower of 40 and 50.
    std::vector<PageWord> words = rows[0].words;
    JoinSplitWords(words, InDictionary);
    EXPECT_EQ(words[0].box, (WordBox { 0, 100, 210, 40 }));
    EXPECT_EQ(words[0].confidence, 40);
}

TEST(WordFragments, AlternativesAreDictionaryWordsOfCloseRunnerUpCharacters)
{
    // Builds one list per character, headed by the character read at 1.0, and adds the others at
    // one position: tcne with u and o at 1 gives t, then c u o, then n, then e.
    auto choices = [](const std::string &text, std::size_t at, std::vector<std::pair<std::string, float>> others) {
        SymbolChoices c;
        for (std::size_t i = 0; i < text.size(); ++i) {
            c.push_back({ { text.substr(i, 1), 1.0f } });
            if (i == at)
                c.back().insert(c.back().end(), others.begin(), others.end());
        }
        return c;
    };
    struct Row {
        const char *name;
        std::string text;
        SymbolChoices choices;
        std::vector<std::string> alternatives;
    };
    // A larger number means a less likely character: u is taken at 2.0 but not at 9.0. In the last
    // row three lists face four characters, so no list can be matched to its letter and nothing is
    // offered.
    const Row rows[] = {
        { "a close second choice makes a word", "tcne", choices("tcne", 1, { { "u", 2.0f }, { "o", 2.5f } }),
            { "tune", "tone" } },
        { "a far second choice is not taken", "tcne", choices("tcne", 1, { { "u", 9.0f } }), {} },
        { "a choice that makes no word", "tcne", choices("tcne", 1, { { "x", 1.5f } }), {} },
        { "the reading is a word already", "tune", choices("tune", 1, { { "o", 1.5f } }), {} },
        { "punctuation stays", "Tcne,", choices("Tcne,", 1, { { "u", 1.5f } }), { "Tune," } },
        { "choices that do not line up with the text", "tcne", choices("tcn", 1, { { "u", 1.5f } }), {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The order counts too: tune comes before tone because u at 2.0 is closer than o at 2.5.
        EXPECT_EQ(DictionaryAlternatives(row.text, row.choices, InDictionary), row.alternatives);
    }
}
