// The writer's word indexer: what it indexes is exactly what the search looks up.

#include "search_fixture.h"

#include "freq_file.h"
#include "stop_file.h"
#include "text_line.h"
#include "word_indexer.h"
#include "word_root_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Eight records whose titles mix case, punctuation, digits and one-letter pieces. Record 5 holds
// three forms of one word, and record 6 has no title, so its words come from the keywords alone.
MasterSpec Varied(const std::string &shortName)
{
    return PublicationSpec(shortName,
        {
            Article(1, 1995, 1, "Transmitters for the beginner"),
            Article(2, 1995, 2, "How it transmitted: U.S.A. field day"),
            Article(3, 1994, 3, "TRANSMITTERLESS receiving... and internationally", "", "", "", "", "propagation"),
            Article(4, 1994, 4, "International DX-peditions (part 2)"),
            Article(5, 1993, 5, "Antenna, antennas & antennae"),
            Article(6, 1993, 6, "", "", "", "", "Technical", "grounding; lightning"),
            Article(7, 1993, 7, "Q1ABC/4's 10-m \"beam\" [rev.2]"),
            Article(8, 1993, 8, "Connecting connectors connected"),
        });
}

class WordIndexerTest : public SearchTest { };

TEST_F(WordIndexerTest, EveryIndexedTitleWordFindsItsRecord)
{
    // Both publications hold the same records under different short names, so a query has to
    // return the match from each of them.
    std::vector<MasterSpec> specs = { Varied("MAG"), Varied("REV") };
    auto pubs = AddIndexed(specs);
    WordIndexer filter; // the same filters as the indexer used
    std::size_t checked = 0;
    for (std::size_t p = 0; p < specs.size(); ++p)
        for (const auto &line : specs[p].records) {
            Rec rec;
            ASSERT_TRUE(rec.Parse(0, line));
            for (const std::string_view text : { std::string_view(rec.Title()), std::string_view(rec.Keywords()) })
                for (const auto &word : filter.IndexedWords(text))
                    for (const std::string &typed : { word, ToUpperAscii(word) }) {
                        // A new query for each spelling keeps earlier search terms from affecting
                        // the result.
                        RecSearch q;
                        q.SetTitle(typed);
                        const auto found = Titles(q, pubs);
                        // The short name is part of the compared string, so a hit in REV can't
                        // stand in for a missing one in MAG. For the untitled record the string is
                        // just "MAG:" or "REV:".
                        EXPECT_NE(
                            std::find(found.begin(), found.end(), specs[p].shortName + ":" + rec.Title()), found.end())
                            << typed << " does not find " << rec.Title();
                        ++checked;
                    }
        }
    // Guards against passing without checking anything. Each indexed word is tried in two
    // spellings and two publications, four checks in all, so more than 60 checks needs at least 16
    // words per publication.
    EXPECT_GT(checked, 60u);
}

TEST_F(WordIndexerTest, WordsSharingTheirFirstTenLettersShareOneRoot)
{
    WordIndexer indexer;
    MasterSpec spec = Varied("MAG");
    indexer.Collect(spec);
    // Both words begin with the ten letters TRANSMITTE, and the pair on the next line with
    // INTERNATIO.
    EXPECT_EQ(indexer.Root("transmitters"), indexer.Root("TRANSMITTERLESS"));
    EXPECT_EQ(indexer.Root("internationally"), indexer.Root("International"));
    // These words have eight and seven letters, so cutting at ten letters alone would not bring
    // them together.
    EXPECT_EQ(indexer.Root("antennas"), indexer.Root("antenna"));
    for (const auto &[key, root] : indexer.Table()) {
        EXPECT_LE(key.size(), WordRootTable::kKeyLength);
        EXPECT_EQ(key, ToUpperAscii(key));
        EXPECT_EQ(root, ToUpperAscii(root));
        EXPECT_FALSE(root.empty());
    }

    // The reader's RootOf on the written table agrees with the indexer for every word.
    WriteW2R(indexer.W2RBytes());
    for (const auto &line : spec.records) {
        Rec rec;
        ASSERT_TRUE(rec.Parse(0, line));
        // The space keeps the last title word from running into the first keyword.
        for (const auto &word : indexer.IndexedWords(rec.Title() + " " + rec.Keywords())) {
            bool found = false;
            // RootOf gives back the upper-cased word when the table has no entry, so equal roots
            // alone could hide a missing entry for a word that is its own root. The found flag
            // rules that out.
            EXPECT_EQ(RootOf(word, &found), indexer.Root(word)) << word;
            EXPECT_TRUE(found) << word;
        }
    }
}

TEST_F(WordIndexerTest, FrequencyCountsRecordsAndTheIndexListsEachPairOnce)
{
    std::vector<MasterSpec> specs = { Varied("MAG") };
    // This call fills in the frequencies and word index that are read from the spec below.
    IndexCatalogues(specs);
    const MasterSpec &spec = specs[0];
    // A second indexer collects the same records just to supply the root names used as map keys.
    WordIndexer indexer;
    indexer.Collect(spec);
    const std::string antenna = indexer.Root("antenna");
    std::map<std::string, std::int32_t> frequency;
    for (const auto &f : spec.frequencies)
        frequency[f.word] = f.frequency;
    EXPECT_EQ(frequency[antenna], 1); // three forms in one title: one record
    std::set<std::pair<std::size_t, std::string>> pairs;
    // Inserting into the set reports false for a repeated record and word pair, so a word listed
    // twice for one record fails here.
    for (const auto &w : spec.wordIndex)
        EXPECT_TRUE(pairs.insert({ w.record, w.word }).second) << w.word;
    std::map<std::string, std::int32_t> counted;
    for (const auto &[record, word] : pairs)
        ++counted[word];
    // Recounting the distinct pairs per word must reproduce the stored frequencies exactly, with
    // no word missing or extra on either side.
    EXPECT_EQ(counted, frequency);
    // The absent words are tested with count, because operator[] would insert them with a zero.
    EXPECT_EQ(frequency.count("THE"), 0u); // stop word
    EXPECT_EQ(frequency.count("2"), 0u); // number
    EXPECT_EQ(frequency.count("S"), 0u); // one letter (Q1ABC/4's)
    EXPECT_EQ(frequency[indexer.Root("grounding")], 1); // keywords are indexed
}

TEST_F(WordIndexerTest, AReplacedStopListIsWrittenAndUsed)
{
    std::vector<MasterSpec> specs = { Varied("MAG") };
    // Indexing comes before AddPublication, since it fills specs[0] with the index that is then
    // written to the master file. The bytes it returns hold the roots and stop words that the
    // lookups below read.
    WriteW2R(IndexCatalogues(specs, { "BEGINNER", "FIELD" }));
    auto &pub = AddPublication("MAG.DAT", specs[0]);
    EXPECT_TRUE(IsStopWord("beginner"));
    EXPECT_FALSE(IsStopWord("the"));
    EXPECT_EQ(pub.Frequencies().Frequency(RootOf("beginner")), 0);
    // Only the first record contains "the", which gives the frequency of 1 and the single title
    // expected from the search.
    EXPECT_EQ(pub.Frequencies().Frequency(RootOf("the")), 1);
    RecSearch q;
    q.SetTitle("the");
    std::vector<Publication *> pubs = { &pub };
    EXPECT_EQ(Titles(q, pubs), (std::vector<std::string> { "MAG:Transmitters for the beginner" }));
}

TEST_F(WordIndexerTest, DefaultStopListAndEmptyTable)
{
    const auto &words = DefaultStopWords();
    EXPECT_NE(std::find(words.begin(), words.end(), "THE"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "AND"), words.end());
    // With no catalogues there are no words to give roots, so RootOf falls back to upper case,
    // while the default stop list is still written.
    WriteW2R(IndexCatalogues({}));
    EXPECT_EQ(RootOf("anything"), "ANYTHING");
    EXPECT_TRUE(IsStopWord("the"));
}

} // namespace
