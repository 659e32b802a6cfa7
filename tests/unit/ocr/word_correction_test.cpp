// Misread words corrected from the page's own confident words, with a small dictionary
// standing in for the engine's.

#include "word_correction.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs EditDistance and CorrectMisreadWords on small made-up pages. Each page is a vector of words
// with confidences, which the correction changes in place while asking InDictionary about
// spellings; the tests then compare the texts, and in the last test also the alternatives, box and
// confidence. The outcome depends on the whole page, since the other words supply both the
// spellings and how often they occur.
const std::set<std::string> kDictionary
    = { "signal", "the", "figure", "layout", "regulator", "from", "drift", "with", "wish", "tune", "tone" };

// An exact lookup among lower-case entries: a capital or a comma left on the word makes it miss.
bool InDictionary(const std::string &w)
{
    return kDictionary.count(w) > 0;
}

// Gives all words the same box, so these tests cannot notice an effect of position; a test that
// needs a box sets it afterwards.
PageWord Word(std::string text, std::uint8_t confidence)
{
    return PageWord { std::move(text), { 0, 0, 10, 10 }, confidence };
}

std::vector<std::string> Texts(const std::vector<PageWord> &words)
{
    std::vector<std::string> out;
    for (const auto &w : words)
        out.push_back(w.text);
    return out;
}

} // namespace

TEST(WordCorrection, EditDistanceCountsEditsUpToTheLimit)
{
    struct Row {
        const char *a, *b;
        std::size_t limit, distance;
    };
    // For example, biqure becomes figure by b to f and q to g, so 2. The last row differs by 7 in
    // length alone, yet the answer is 4, the limit of 3 plus 1.
    const Row rows[] = {
        { "siqnal", "signal", 3, 1 }, { "biqure", "figure", 3, 2 }, { "dritt", "drift", 3, 1 },
        { "requlator", "regulator", 3, 1 }, { "stge", "stage", 3, 1 }, // a letter lost
        { "stagee", "stage", 3, 1 }, // one more
        { "", "the", 5, 3 }, { "same", "same", 0, 0 }, { "abcdef", "uvwxyz", 2, 3 }, // over the limit: limit + 1
        { "a", "abcdefgh", 3, 4 }, // lengths too far apart
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(EditDistance(row.a, row.b, row.limit), row.distance);
        // The distance must not depend on which word comes first, also where the limit cuts it
        // off.
        EXPECT_EQ(EditDistance(row.b, row.a, row.limit), row.distance);
    }
}

TEST(WordCorrection, MisreadWordsTakeTheSpellingOfAConfidentWordOfThePage)
{
    struct Row {
        const char *name;
        std::vector<PageWord> words;
        std::vector<std::string> corrected;
    };
    // The allowance grows with length: redqulatar is 3 edits from regulator (d dropped, q to g, a
    // to o), while tram, 2 edits from from, stays. Confidence narrows it: siqnat is 2 edits from
    // signal and changes at 30 but not at 90. In tcne the c may be u or o, so only the count of
    // tune and tone on the page can decide.
    const Row rows[] = {
        { "one edit from a word of the page", { Word("signal", 90), Word("siqnal", 30) }, { "signal", "signal" } },
        { "two edits from a word of 6 letters", { Word("figure", 80), Word("biqure", 50) }, { "figure", "figure" } },
        { "three edits from a word of 9", { Word("regulator", 70), Word("redqulatar", 20) },
            { "regulator", "regulator" } },
        { "two edits are too many under 5 letters", { Word("from", 90), Word("tram", 30) }, { "from", "tram" } },
        { "a sure reading goes by the page too", { Word("layout", 90), Word("lavout", 85) }, { "layout", "layout" } },
        { "a sure word moves one edit at most: it may be a term the dictionary lacks",
            { Word("signal", 90), Word("siqnat", 90), Word("siqnat", 30) }, { "signal", "siqnat", "signal" } },
        { "case and punctuation stay", { Word("signal", 90), Word("(Siqnal,", 30), Word("SIQNAL", 30) },
            { "signal", "(Signal,", "SIGNAL" } },
        { "the more frequent of two as close",
            { Word("tune", 90), Word("tone", 90), Word("tone", 90), Word("tcne", 30) },
            { "tune", "tone", "tone", "tone" } },
        { "two as close and as frequent: no answer", { Word("tune", 90), Word("tone", 90), Word("tcne", 30) },
            { "tune", "tone", "tcne" } },
        { "a word too unsure for the vocabulary", { Word("figure", 20), Word("biqure", 30) }, { "figure", "biqure" } },
        { "a dictionary word stays", { Word("wish", 90), Word("with", 30) }, { "wish", "with" } },
        { "numbers and short words stay", { Word("the", 90), Word("tb", 20), Word("LM317", 20), Word("tbe1", 20) },
            { "the", "tb", "LM317", "tbe1" } },
        { "three letters are enough", { Word("the", 90), Word("tbe", 60) }, { "the", "the" } },
        { "an uncertain word, the one dictionary word an edit away", { Word("dritt", 30) }, { "drift" } },
        { "an uncertain word with two dictionary words an edit away", { Word("wizh", 30) }, { "wizh" } },
        { "a sure word the page does not repeat", { Word("dritt", 90) }, { "dritt" } },
        { "nothing near", { Word("signal", 90), Word("qwxzv", 10) }, { "signal", "qwxzv" } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A copy, because the correction works in place and the rows are const.
        std::vector<PageWord> words = row.words;
        CorrectMisreadWords(words, InDictionary);
        EXPECT_EQ(Texts(words), row.corrected);
    }
}

TEST(WordCorrection, ACorrectedWordKeepsItsReadingAsAnAlternativeAndItsBoxAndIsUncertain)
{
    std::vector<PageWord> words = { Word("signal", 90), Word("siqnal,", 30), Word("siqnal", 85) };
    words[1].box = { 40, 50, 60, 20 };
    // The first entry equals the coming correction. Putting the reading in front makes five
    // entries, and dropping that one leaves the four expected below.
    words[1].alternatives = { "signal,", "siqna1,", "x", "y" };
    // Counts the words changed, not those looked at: the confident signal is left out.
    EXPECT_EQ(CorrectMisreadWords(words, InDictionary), 2u);
    EXPECT_EQ(words[1].text, "signal,");
    // The reading as read first, the correction not repeated, at most kMaxAlternatives.
    EXPECT_EQ(words[1].alternatives, (std::vector<std::string> { "siqnal,", "siqna1,", "x", "y" }));
    EXPECT_EQ(words[1].box, (WordBox { 40, 50, 60, 20 }));
    EXPECT_EQ(words[1].confidence, 30);
    EXPECT_TRUE(words[0].alternatives.empty());
    // A sure word corrected is posted as uncertain, its reading as read with it.
    EXPECT_EQ(words[2].text, "signal");
    // It came in at 85, so the correction itself has to lower the confidence.
    EXPECT_LT(words[2].confidence, kUncertainBelow);
    EXPECT_EQ(words[2].alternatives, std::vector<std::string> { "siqnal" });
    EXPECT_EQ(words[0].confidence, 90);
}
