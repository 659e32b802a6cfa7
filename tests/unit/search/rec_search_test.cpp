// RecSearch over small databases made by the writer: the choice of index, the walks, the
// criteria, duplicates, progress and the result navigation.

#include "search_fixture.h"

#include "catalogue.h"
#include "word_indexer.h"
#include "word_root_table.h"

#include <limits>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Found = std::vector<std::string>;

// Author order: Small Adam, Smith Jim, Smith John, Smyth Jim; date order: 1990/3, 1992/5,
// 1994/3, 1995/3.
MasterSpec MagSpec()
{
    // The records are in neither author nor date order, so a result list shows which index was
    // walked. Record 3 has antenna only among its keywords, and record 2 has no column.
    return PublicationSpec("MAG",
        {
            Article(1, 1995, 3, "A Yagi antenna for two meters", "Smith", "John", "w1abc", "Antennas"),
            Article(2, 1994, 3, "Antenna tuners", "Smyth", "Jim", "Q1ABC/4"),
            Article(3, 1990, 3, "Simple dipoles", "Smith", "Jim", "Q1ABCX", "Technical", "antenna wire"),
            Article(4, 1992, 5, "Grounding", "Small", "Adam", "Q1ABC"),
        });
}

MasterSpec RevSpec()
{
    return PublicationSpec("REV",
        {
            Article(1, 1993, 1, "Antennas reviewed", "Jones", "Ann", "K2AAA", "Antennas"),
            Article(2, 1993, 2, "Receivers", "Brown", "", "K2BBB"),
        });
}

class RecSearchTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        pubs = AddIndexed({ MagSpec(), RevSpec() });
        mag = { pubs[0] };
    }
    std::vector<Publication *> pubs;
    std::vector<Publication *> mag;
};

// An answer of -1 means that there was nothing to walk by, as distinct from 0, which a proper
// search without matches gives (see the Zz search in ResultNavigation).
TEST_F(RecSearchTest, QueriesWithNothingToSearchForAnswerMinusOne)
{
    struct Case {
        const char *name;
        std::function<void(RecSearch &)> set;
    };
    // Month and column only narrow a walk that another criterion has started. Stop words, single
    // letters and numbers give no word to walk by, alone or together.
    const Case cases[] = {
        { "empty query", [](RecSearch &) {} },
        { "only a month", [](RecSearch &q) { q.SetMonth(3); } },
        { "only a column test", [](RecSearch &q) { q.SetNoColumn(true); } },
        { "stop word", [](RecSearch &q) { q.SetTitle("the"); } },
        { "one letter", [](RecSearch &q) { q.SetTitle("a"); } },
        { "number", [](RecSearch &q) { q.SetTitle("1995"); } },
        { "all three", [](RecSearch &q) { q.SetTitle("The 1995 a."); } },
        { "only delimiters", [](RecSearch &q) { q.SetTitle(" - "); } },
    };
    for (const auto &c : cases) {
        RecSearch q;
        c.set(q);
        EXPECT_EQ(q.Run(nullptr, &pubs), -1) << c.name;
        EXPECT_EQ(q.ResultCount(), 0) << c.name;
    }
}

TEST_F(RecSearchTest, NoPublicationAtAllAnswersMinusOne)
{
    // The call sign set below is a proper criterion, so the -1 can only come from having no
    // publication.
    Catalogue::Instance().Clear();
    RecSearch q;
    q.SetCallSign("Q1ABC");
    EXPECT_EQ(q.Run(), -1);
}

TEST_F(RecSearchTest, WithoutAListOnlyTheFirstPublicationIsSearched)
{
    RecSearch q;
    q.SetTitle("antenna");
    // These are MAG's three antenna records; REV has a fourth.
    EXPECT_EQ(q.Run(), 3);
}

TEST_F(RecSearchTest, TitleWordsFindRecordsInPublicationThenWordIndexOrder)
{
    RecSearch q;
    q.SetTitle("ANTENNAS");
    EXPECT_EQ(Titles(q, pubs),
        (Found { "MAG:A Yagi antenna for two meters", "MAG:Antenna tuners", "MAG:Simple dipoles",
            "REV:Antennas reviewed" }));
    EXPECT_EQ(q.WalkedKind(), IndexKind::Word);
}

TEST_F(RecSearchTest, EveryQueryWordMustBeInTitleOrKeywords)
{
    struct Case {
        const char *title;
        Found found;
    };
    // The words of a query may be spread over title and keywords, but within one record only: yagi
    // is in a MAG record and receivers in a REV record, so the two together find nothing.
    const Case cases[] = {
        { "antenna wire", { "MAG:Simple dipoles" } },
        { "wire", { "MAG:Simple dipoles" } },
        { "yagi meter", { "MAG:A Yagi antenna for two meters" } },
        { "two yagi", { "MAG:A Yagi antenna for two meters" } },
        { "A Yagi antenna", { "MAG:A Yagi antenna for two meters" } }, // "A" is not walked but tested
        { "the yagi", {} }, // THE is in no record
        { "yagi receivers", {} },
        { "nothing", {} },
    };
    for (const auto &c : cases) {
        RecSearch q;
        q.SetTitle(c.title);
        EXPECT_EQ(Titles(q, pubs), c.found) << c.title;
    }
}

TEST_F(RecSearchTest, AuthorNamesWithAndWithoutPrefix)
{
    struct Case {
        const char *last;
        const char *first;
        Found found;
    };
    // An author walk enters at the first name that fits and goes on in author order. With Smi* and
    // Jim that is Smith, Jim, who passes; with Sm* it is Small, Adam, so an exact first name other
    // than his ends the walk before any Smith is seen. Without a star the last name must match
    // whole, which is why Smit finds nothing.
    const Case cases[] = {
        { "Sm*", "",
            { "MAG:Grounding", "MAG:Simple dipoles", "MAG:A Yagi antenna for two meters", "MAG:Antenna tuners" } },
        { "smith", "", { "MAG:Simple dipoles", "MAG:A Yagi antenna for two meters" } },
        { "Smith", "J*", { "MAG:Simple dipoles", "MAG:A Yagi antenna for two meters" } },
        // A first-name prefix is not the walk's test: the walk goes on past Jim, who is left out.
        { "Smith", "Jo*", { "MAG:A Yagi antenna for two meters" } }, { "Sm*", "A*", { "MAG:Grounding" } },
        { "Smith", "john", { "MAG:A Yagi antenna for two meters" } }, { "Smi*", "Jim", { "MAG:Simple dipoles" } },
        // The walk starts at Small, Adam, whose first name is not John: it ends there.
        { "Sm*", "John", {} }, { "Smit", "", {} }, { "*mith", "", {} }, // a leading * is an ordinary character
    };
    for (const auto &c : cases) {
        RecSearch q;
        q.SetLastName(c.last);
        q.SetFirstName(c.first);
        EXPECT_EQ(Titles(q, mag), c.found) << c.last << " / " << c.first;
        EXPECT_EQ(q.WalkedKind(), IndexKind::Author);
    }
}

TEST_F(RecSearchTest, NamePatterns)
{
    struct Case {
        const char *text;
        const char *name;
        bool prefix;
    };
    // The text is cut at the first star after its first character, and that makes it a prefix. In
    // ** the first star is kept as a character and the second one cuts, leaving * as the prefix;
    // *Sm has no later star and stays whole.
    const Case cases[] = { { "Sm*", "Sm", true }, { "Sm*th*", "Sm", true }, { "*Sm", "*Sm", false },
        { "S", "S", false }, { "", "", false }, { "**", "*", true } };
    for (const auto &c : cases) {
        RecSearch q;
        q.SetLastName(c.text);
        q.SetFirstName(c.text);
        EXPECT_EQ(q.LastName(), c.name) << c.text;
        EXPECT_EQ(q.LastNamePrefix(), c.prefix) << c.text;
        EXPECT_EQ(q.FirstName(), c.name) << c.text;
        EXPECT_EQ(q.FirstNamePrefix(), c.prefix) << c.text;
    }
}

TEST_F(RecSearchTest, CallSignsWithPortableSuffixes)
{
    struct Case {
        const char *call;
        Found found;
    };
    // A call without a slash matches itself and itself followed by a slash and suffix, but not a
    // longer call: Q1ABC finds Q1ABC/4 and leaves out Q1ABCX. A call that ends in a slash wants
    // the suffixed form only.
    const Case cases[] = {
        { "Q1ABC", { "MAG:Grounding", "MAG:Antenna tuners" } },
        { "q1abc/", { "MAG:Antenna tuners" } },
        { "Q1ABCX", { "MAG:Simple dipoles" } },
        { "Q1AB", {} },
        { "W1ABC", { "MAG:A Yagi antenna for two meters" } },
    };
    for (const auto &c : cases) {
        RecSearch q;
        q.SetCallSign(c.call);
        EXPECT_EQ(Titles(q, mag), c.found) << c.call;
    }
}

TEST_F(RecSearchTest, DateWalkEndsAtTheFirstRecordOutsideTheDateTest)
{
    struct Case {
        int year;
        int yearTo;
        int month;
        const char *title;
        Found found;
    };
    // From 1991 in March the walk enters at 1992/5, the first record past 1991/3, and its month
    // ends the walk at once, though 1994/3 and 1995/3 lie further on. Walking by a title word has
    // no such end, because the date then only filters.
    const Case cases[] = {
        { 1990, 1995, 0, "",
            { "MAG:Simple dipoles", "MAG:Grounding", "MAG:Antenna tuners", "MAG:A Yagi antenna for two meters" } },
        // Entered at 1990/3; 1992/5 fails the month and ends the walk.
        { 1990, 1995, 3, "", { "MAG:Simple dipoles" } },
        { 1991, 1995, 3, "", {} },
        { 1994, 1994, 0, "", { "MAG:Antenna tuners" } },
        { 1995, 0, 0, "", {} }, // year to 0 matches nothing
        // Walking a title word, the date is only tested: every March is found.
        { 1990, 1995, 3, "antenna",
            { "MAG:A Yagi antenna for two meters", "MAG:Antenna tuners", "MAG:Simple dipoles" } },
    };
    for (const auto &c : cases) {
        RecSearch q;
        q.SetYear(c.year);
        q.SetYearTo(c.yearTo);
        q.SetMonth(static_cast<std::int16_t>(c.month));
        q.SetTitle(c.title);
        EXPECT_EQ(Titles(q, mag), c.found) << c.year << "-" << c.yearTo << "/" << c.month << " " << c.title;
    }
}

TEST_F(RecSearchTest, ColumnTests)
{
    struct Case {
        const char *name;
        std::function<void(RecSearch &)> set;
        Found found;
    };
    const std::vector<std::string> both = { "Antennas", "technical" };
    // The title antenna supplies four candidates, with the columns Antennas, none, Technical and
    // Antennas, and each case keeps some or all of them. Column names match whatever their case.
    const Case cases[] = {
        { "no column", [](RecSearch &q) { q.SetNoColumn(true); }, { "MAG:Antenna tuners" } },
        { "column list", [&](RecSearch &q) { q.SetColumns(both); },
            { "MAG:A Yagi antenna for two meters", "MAG:Simple dipoles", "REV:Antennas reviewed" } },
        { "one column", [](RecSearch &q) { q.SetColumn("ANTENNAS"); },
            { "MAG:A Yagi antenna for two meters", "REV:Antennas reviewed" } },
        { "column list switched off",
            [&](RecSearch &q) {
                q.SetColumns(both);
                // An empty list lifts the column test instead of matching no column, so all four
                // records come back.
                q.SetColumns({});
            },
            { "MAG:A Yagi antenna for two meters", "MAG:Antenna tuners", "MAG:Simple dipoles",
                "REV:Antennas reviewed" } },
    };
    for (const auto &c : cases) {
        RecSearch q;
        q.SetTitle("antenna");
        c.set(q);
        EXPECT_EQ(Titles(q, pubs), c.found) << c.name;
    }
}

TEST_F(RecSearchTest, OnlyPresentLeavesOutRecordsOfDiscsNotPresent)
{
    // Presence goes by publication and year: the 1994 record of MAG and the 1993 one of REV drop
    // out because their discs are not marked present.
    pubs[0]->SetDiskPresent(1995, true);
    pubs[0]->SetDiskPresent(1990, true);
    RecSearch q;
    q.SetTitle("antenna");
    EXPECT_EQ(Titles(q, pubs, true), (Found { "MAG:A Yagi antenna for two meters", "MAG:Simple dipoles" }));
    RecSearch all;
    all.SetTitle("antenna");
    EXPECT_EQ(Titles(all, pubs, false).size(), 4u);
}

TEST_F(RecSearchTest, RequestedKindWalksThatIndexAndTestsOnlyItsCriterion)
{
    RecSearch q(IndexKind::CallSign);
    // The call sign is the one criterion that counts here; the title and the year 2000, which fit
    // no record, are ignored because the index was named in the constructor.
    q.SetCallSign("Q1ABC");
    q.SetTitle("nothing");
    q.SetYear(2000);
    q.SetYearTo(2000);
    EXPECT_EQ(Titles(q, mag), (Found { "MAG:Grounding", "MAG:Antenna tuners" }));
}

TEST_F(RecSearchTest, ResultNavigation)
{
    RecSearch q;
    q.SetLastName("Sm*");
    ASSERT_EQ(q.Run(nullptr, &mag), 4);
    Rec rec;
    // The position is the index of the current result. Next hands out the current one and then
    // moves on, Prev moves back and then hands out, and Current reads without moving.
    EXPECT_EQ(q.Position(), 0);
    EXPECT_FALSE(q.HasPrev());
    EXPECT_TRUE(q.HasNext());
    EXPECT_EQ(q.Prev(rec), nullptr);
    ASSERT_EQ(q.Next(rec), pubs[0]);
    EXPECT_EQ(rec.Title(), "Grounding");
    EXPECT_EQ(q.Position(), 1);
    ASSERT_NE(q.Current(rec), nullptr);
    EXPECT_EQ(rec.Title(), "Simple dipoles");
    // At 3, the last of four, HasNext is false since nothing follows the current result, yet Next
    // still returns that result and leaves the position at 4.
    q.SetPosition(3);
    EXPECT_FALSE(q.HasNext());
    EXPECT_TRUE(q.HasPrev());
    ASSERT_NE(q.Next(rec), nullptr);
    EXPECT_EQ(rec.Title(), "Antenna tuners");
    EXPECT_EQ(q.Position(), 4); // beyond the last result now
    EXPECT_EQ(q.Current(rec), nullptr);
    EXPECT_EQ(q.Next(rec), nullptr);
    EXPECT_EQ(q.Position(), 4);
    ASSERT_NE(q.Prev(rec), nullptr);
    EXPECT_EQ(rec.Title(), "Antenna tuners");
    q.Rewind();
    EXPECT_EQ(q.Position(), 0);
    EXPECT_EQ(q.GetResult(-1, rec), nullptr);
    EXPECT_EQ(q.GetResult(4, rec), nullptr);
    ASSERT_EQ(q.GetResult(2, rec), pubs[0]);
    EXPECT_EQ(rec.Title(), "A Yagi antenna for two meters");

    RecSearch none;
    none.SetLastName("Zz");
    EXPECT_EQ(none.Run(nullptr, &mag), 0);
    EXPECT_FALSE(none.HasNext());
    EXPECT_FALSE(none.HasPrev());
    EXPECT_EQ(none.Current(rec), nullptr);
}

class ManyRecordsTest : public SearchTest {
protected:
    static MasterSpec Many(const std::string &shortName, int n)
    {
        std::vector<std::string> records;
        for (int i = 0; i < n; ++i)
            records.push_back(Article(i + 1, 1995, 1, "Beam " + std::to_string(i)));
        return PublicationSpec(shortName, std::move(records));
    }
};

TEST_F(ManyRecordsTest, ProgressIsReportedAtEveryMultipleOfTheInterval)
{
    auto pubs = AddIndexed({ Many("MAG", 25) });
    CountingProgress progress(10, true);
    RecSearch q;
    q.SetTitle("beam");
    EXPECT_EQ(q.Run(&progress, &pubs), 25);
    // There is no closing call: the last 5 of the 25 results go unreported.
    EXPECT_EQ(progress.counts, (std::vector<std::int32_t> { 10, 20 }));
}

TEST_F(ManyRecordsTest, StoppingEndsOnlyTheCurrentPublicationsWalk)
{
    auto pubs = AddIndexed({ Many("MAG", 15), Many("REV", 15), Many("QST", 5) });
    CountingProgress progress(10, false);
    RecSearch q;
    q.SetTitle("beam");
    // 10 from the first, then the second stops at the next multiple, the third adds all 5.
    EXPECT_EQ(q.Run(&progress, &pubs), 25);
    // The count runs on through the publications; if it started again for each, the calls would be
    // 10 and 10.
    EXPECT_EQ(progress.counts, (std::vector<std::int32_t> { 10, 20 }));
}

// Word sections written by hand, so that the index tells which word was walked.
class WalkingWordTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        WriteW2R(BuildW2RFile({ { "COMMON", "COMMON" }, { "RARE", "RARE" }, { "YAGI", "YAGI" } }, { "THE" }));
    }
    Publication &Add(const std::string &shortName, std::vector<std::string> records, std::vector<FrequencySpec> freq,
        std::vector<WordIndexSpec> index)
    {
        // The given frequencies and word index are written as they come, and nothing here makes
        // them agree with the records: the tests use that to see which data the search follows.
        // Index entries number the records from 0, Article from 1.
        MasterSpec spec = PublicationSpec(shortName, std::move(records));
        spec.frequencies = std::move(freq);
        spec.wordIndex = std::move(index);
        return AddPublication(shortName + ".DAT", spec);
    }
};

TEST_F(WalkingWordTest, TheRarestWordIsWalked)
{
    // RARE with a frequency of 1 is preferred to COMMON with 5. Both records hold both words, but
    // only the second is listed under RARE, so walking COMMON would have found two.
    Publication &pub = Add("MAG", { Article(1, 1995, 1, "Common rare zero"), Article(2, 1995, 1, "Common rare one") },
        { { 5, "COMMON" }, { 1, "RARE" } }, { { 0, "COMMON" }, { 1, "COMMON" }, { 1, "RARE" } });
    RecSearch q;
    q.SetTitle("common rare");
    EXPECT_EQ(Titles(q, { &pub }), (Found { "MAG:Common rare one" }));
}

TEST_F(WalkingWordTest, AWordFoundNowhereSkipsThePublication)
{
    // The record and the index both have RARE; its frequency of 0 alone rules the publication out.
    Publication &pub = Add("MAG", { Article(1, 1995, 1, "Common rare") }, { { 5, "COMMON" }, { 0, "RARE" } },
        { { 0, "COMMON" }, { 0, "RARE" } });
    RecSearch q;
    q.SetTitle("common rare");
    EXPECT_EQ(Titles(q, { &pub }), Found {});
}

TEST_F(WalkingWordTest, WalkingWordIsCarriedToAPublicationWithoutARarerWord)
{
    Publication &first = Add("MAG", { Article(1, 1995, 1, "Common rare") }, { { 5, "COMMON" }, { 1, "RARE" } },
        { { 0, "COMMON" }, { 0, "RARE" } });
    // No word below 100000 here: the first publication's walking word RARE is used again.
    Publication &second
        = Add("REV", { Article(1, 1995, 1, "Common rare zero"), Article(2, 1995, 1, "Rare common one") },
            { { 200000, "COMMON" }, { 100000, "RARE" } }, { { 0, "COMMON" }, { 1, "RARE" } });
    // In REV the walk of RARE leads to the second record and a walk of COMMON would lead to the
    // first, so the result tells which word was used. The carried word lives in the RecSearch,
    // which is why the search of REV alone needs a new one.
    RecSearch q;
    q.SetTitle("common rare");
    EXPECT_EQ(Titles(q, { &first, &second }), (Found { "MAG:Common rare", "REV:Rare common one" }));

    // Searched alone it has no walking word yet, and the walk of the empty word ends at once.
    RecSearch alone;
    alone.SetTitle("common rare");
    std::int32_t count = -2;
    EXPECT_EQ(Titles(alone, { &second }, false, &count), Found {});
    EXPECT_EQ(count, 0);
}

TEST_F(WalkingWordTest, ARecordListedTwiceUnderAWordIsOneResult)
{
    Publication &pub = Add("MAG", { Article(1, 1995, 1, "Yagi yagi"), Article(2, 1995, 1, "Yagi") }, { { 2, "YAGI" } },
        { { 0, "YAGI" }, { 0, "YAGI" }, { 1, "YAGI" } });
    RecSearch q;
    q.SetTitle("yagi");
    EXPECT_EQ(Titles(q, { &pub }), (Found { "MAG:Yagi yagi", "MAG:Yagi" }));
}

TEST_F(WalkingWordTest, DuplicatesAreDroppedBeforeAndAfterTheSetGrowsLarge)
{
    // Every record listed twice: the first duplicates meet the small set, later ones the
    // bitmap that replaces it once the publication has many results.
    std::vector<std::string> records;
    std::vector<WordIndexSpec> index;
    Found expected;
    for (int i = 0; i < 400; ++i) {
        records.push_back(Article(i + 1, 1995, 1, "Yagi number " + std::to_string(i)));
        index.push_back({ static_cast<std::size_t>(i), "YAGI" });
        index.push_back({ static_cast<std::size_t>(i), "YAGI" });
        expected.push_back("MAG:Yagi number " + std::to_string(i));
    }
    Publication &pub = Add("MAG", records, { { 400, "YAGI" } }, index);
    RecSearch q;
    q.SetTitle("yagi");
    EXPECT_EQ(Titles(q, { &pub, &pub }), expected); // the same publication twice adds nothing
}

TEST_F(WalkingWordTest, ADamagedRecordLineIsPassedOver)
{
    // The middle line has only three fields and cannot be parsed as a record. It is skipped and
    // the walk goes on, unlike a readable record without the word, which ends the walk in the next
    // test.
    Publication &pub
        = Add("MAG", { Article(1, 1995, 1, "Yagi one"), "2\t1995\tYagi damaged", Article(3, 1995, 1, "Yagi three") },
            { { 3, "YAGI" } }, { { 0, "YAGI" }, { 1, "YAGI" }, { 2, "YAGI" } });
    RecSearch q;
    q.SetTitle("yagi");
    EXPECT_EQ(Titles(q, { &pub }), (Found { "MAG:Yagi one", "MAG:Yagi three" }));
}

TEST_F(WalkingWordTest, TheWalkEndsAtTheFirstRecordWithoutTheWord)
{
    // The word index claims a record that does not contain the word: the walk stops there.
    Publication &pub = Add("MAG",
        { Article(1, 1995, 1, "Yagi one"), Article(2, 1995, 1, "Dipole"), Article(3, 1995, 1, "Yagi three") },
        { { 3, "YAGI" } }, { { 0, "YAGI" }, { 1, "YAGI" }, { 2, "YAGI" } });
    RecSearch q;
    q.SetTitle("yagi");
    EXPECT_EQ(Titles(q, { &pub }), (Found { "MAG:Yagi one" }));
}

// The word test compares a record word's key with the keys of the roots sought when the table
// is in memory, and looks every record word up when it is read from the file: both must give
// the same answers, down to stems, duplicate keys, case, periods and words longer than a key.
class WordTestPathsTest : public SearchTest {
protected:
    // Every record by Smith, first names in record order, so the author walk (which tests the
    // title words record by record) keeps record order.
    Publication &AddMag()
    {
        std::vector<std::string> records;
        const char *titles[][2] = {
            { "Antennas for the U.S.A.", "" },
            { "Dipole basics", "" }, // DIPOLE: no key, its own root
            { "dipoles and beams", "" }, // BEAMS: no key
            { "Beam and rays", "supercalifragilistic" },
            { "a..b u.s.a", "" },
            { "Ray-tracing, antenna", "" },
            { "Supercalifornia", "" },
            { "Beam only", "" }, // BEAM's second entry (root RAY) never answers
            { "Country roads", "" },
        };
        int number = 0;
        for (const auto &[title, keywords] : titles) {
            ++number;
            // First names run from B for record 1 to J for record 9, and their rising order is
            // what keeps the author index in record order.
            records.push_back(
                Article(number, 1995, 1, title, "Smith", std::string(1, char('A' + number)), "", "", keywords));
        }
        return AddPublication("MAG.DAT", PublicationSpec("MAG", records));
    }
    static std::vector<std::pair<std::string, std::string>> Entries()
    {
        // Key first, root second. A word without a key is its own root, which is how usa, with the
        // root COUNTRY, finds Country roads. The first of two equal keys wins: BEAM does not lead
        // to RAY, so ray does not find Beam only.
        return { { "ANTENNA", "ANTENNA" }, { "ANTENNAS", "ANTENNA" }, { "BEAM", "BEAM" }, { "BEAM", "RAY" },
            { "DIPOLES", "DIPOLE" }, { "RAYS", "ray" }, { "SUPERCALIF", "SUPER" }, { "USA", "COUNTRY" } };
    }
    static Found Run(const std::string &title, Publication &pub)
    {
        // The last name makes it an author walk over all the records, so the index says nothing
        // about the title words and the word test has to decide on each record.
        RecSearch q;
        q.SetLastName("Smith");
        q.SetTitle(title);
        return Titles(q, { &pub });
    }
};

TEST_F(WordTestPathsTest, InMemoryAndFromTheFileGiveTheSameResults)
{
    const struct Case {
        const char *title;
        Found found; // with key width 12
    } cases[] = {
        { "antennas", { "MAG:Antennas for the U.S.A.", "MAG:Ray-tracing, antenna" } },
        { "dipoles", { "MAG:Dipole basics", "MAG:dipoles and beams" } },
        { "ray", { "MAG:Beam and rays", "MAG:Ray-tracing, antenna" } },
        { "beam", { "MAG:Beam and rays", "MAG:Beam only" } },
        { "usa", { "MAG:Antennas for the U.S.A.", "MAG:a..b u.s.a", "MAG:Country roads" } },
        { "super", { "MAG:Beam and rays", "MAG:Supercalifornia" } },
        { "b ray", {} },
        { "b a usa", { "MAG:a..b u.s.a" } },
        { "beam RAYS", { "MAG:Beam and rays" } },
    };
    Publication &pub = AddMag();
    // The expected lists hold for width 12. With 6, where more words are longer than a key, just
    // the agreement of the two ways is tested.
    for (const std::int32_t keyWidth : { 12, 6 }) {
        // The table is shared by the whole process; without the reset, the one loaded before could
        // answer instead of the file written next.
        WordRootTable::Reset();
        WriteW2R(RawW2R(keyWidth, 16, Entries(), { "THE" }));
        std::vector<Found> inMemory;
        for (const auto &c : cases) {
            inMemory.push_back(Run(c.title, pub));
            if (keyWidth == 12) {
                EXPECT_EQ(inMemory.back(), c.found) << c.title;
            }
        }
        // Asserted, since without the table in memory the second half would compare the file
        // lookups with themselves.
        ASSERT_TRUE(WordRootTable::Instance().Indexed());

        WordRootTable::Reset();
        WordRootTable::Instance().SetWarningHandler([](const std::string &) {});
        // A limit of 0 keeps the table out of memory and forces lookups in the file; the handler
        // set just before swallows the warnings.
        WordRootTable::Instance().SetMemoryLimit(0);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(Run(cases[i].title, pub), inMemory[i]) << cases[i].title << " key width " << keyWidth;
        EXPECT_FALSE(WordRootTable::Instance().Indexed());
        // Limit and handler are put back for the next key width and for later tests in this
        // process.
        WordRootTable::Instance().SetMemoryLimit(std::numeric_limits<std::size_t>::max());
        WordRootTable::Instance().SetWarningHandler({});
    }
}

TEST_F(SearchTest, AWalkOverAnIndexOfMoreThan2To30EntriesCountsItsStepsWithoutOverflow)
{
    // A master file of 4 GiB, sparse: an author index of 2^30 + 4096 entries, of which the
    // first 100 are Smith records, the 101st the Zebra record that ends the walk, and the rest
    // zeros (the first record again). The walk's end is probed by doubling steps up to 2^30,
    // and one more doubling.
    std::vector<std::string> records;
    for (int i = 0; i < 100; ++i)
        records.push_back(Article(i + 1, 1995, 1, "Title " + std::to_string(i), "Smith", "John"));
    records.push_back(Article(101, 1995, 1, "Last", "Zebra", "Zoe"));
    MasterLayout layout;
    std::string bytes = BuildMasterFile(PublicationSpec("BIG", records), &layout);
    // Computed in 64 bits: the entries alone need 4 * 1073745920 = 4294983680 bytes, more than 32
    // bits can hold.
    constexpr std::int64_t kEntries = (std::int64_t { 1 } << 30) + 4096;
    // Keeps the index's count and its 101 real entries, 408 bytes, and drops whatever came after,
    // which would otherwise be taken for further entries.
    bytes.resize(static_cast<std::size_t>(layout.authorIndex + 4 + 4 * 101));
    // The count in little-endian, 0x40001000 = 2^30 + 4096. The length 4 has to be given because
    // the text starts with a zero byte, where a plain C string would end.
    bytes.replace(static_cast<std::size_t>(layout.authorIndex), 4, std::string("\0\x10\0\x40", 4));
    Publication &pub = AddPublication("BIG.DAT", bytes);
    // Lengthens the file without writing to it: the added part reads as zeros and takes hardly any
    // disk space where the file system supports sparse files.
    ASSERT_EQ(::truncate(dir.File("BIG.DAT").c_str(), layout.authorIndex + 4 + 4 * kEntries), 0);
    ASSERT_EQ(pub.AuthorIndex().Count(), kEntries);
    const std::vector<Publication *> pubs = { &pub };
    for (const bool parallel : { false, true }) {
        RecSearch q;
        q.SetLastName("Smith");
        q.SetParallel(parallel);
        // The doubling after 2^30 is 2^31 = 2147483648, one more than a signed 32-bit step can
        // hold; the answer has to stay 100 both ways.
        EXPECT_EQ(q.Run(nullptr, &pubs), 100) << (parallel ? "parallel" : "one by one");
    }
}

} // namespace
