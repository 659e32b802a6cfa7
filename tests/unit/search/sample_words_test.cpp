// The sample archive's word sections: every title or keyword word a user could type, once it
// survives the filters, finds the record it came from.

#include "search_fixture.h"

#include "catalogue.h"
#include "sample_archive.h"
#include "word_list.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SampleWordsTest : public SearchTest { };

TEST_F(SampleWordsTest, EveryIndexedWordFindsItsRecord)
{
    std::vector<SampleTitle> titles = BuildSampleSpecs();
    WriteSampleDatabase(titles, dir.Path(), "");
    // The pointers are taken from the references Add returns and kept while later titles are
    // added, so they rely on the catalogue leaving its publications where they are.
    std::vector<Publication *> pubs;
    for (const auto &t : titles) {
        Publication &pub = Catalogue::Instance().Add(t.fileName);
        pub.Enabled = true;
        pubs.push_back(&pub);
    }

    std::size_t searched = 0;
    std::size_t misses = 0;
    for (std::size_t p = 0; p < titles.size(); ++p) {
        const MasterSpec &spec = titles[p].spec;
        ASSERT_FALSE(spec.wordIndex.empty()) << spec.shortName;
        for (const auto &line : spec.records) {
            Rec rec;
            // A line that does not parse has no title to look for, so its record adds nothing to
            // either counter.
            if (!rec.Parse(0, line))
                continue;
            WordList list = SplitWords(rec.Title(), kDropAll);
            SplitWords(rec.Keywords(), kDropAll, list);
            // The set drops repeats, so a word standing in both title and keywords is searched
            // once per record.
            const std::set<std::string> words(list.Words().begin(), list.Words().end());
            const std::string wanted = spec.shortName + ":" + rec.Title();
            for (const auto &word : words) {
                RecSearch q;
                q.SetTitle(word);
                const auto found = Titles(q, pubs);
                ++searched;
                // Other records may share the word, so the record has only to be among the
                // results, at whatever place.
                if (std::find(found.begin(), found.end(), wanted) == found.end()) {
                    ++misses;
                    ADD_FAILURE() << '"' << word << "\" does not find " << wanted;
                }
            }
        }
    }
    EXPECT_EQ(misses, 0u);
    // Without this floor the test would also pass when no word at all was searched.
    EXPECT_GT(searched, 500u);
}

} // namespace
