// The word-root file, the stop list, word splitting and the two word sections of a master file.

#include "search_fixture.h"

#include "catalogue.h"
#include "freq_file.h"
#include "master_file.h"
#include "record_word_matcher.h"
#include "stop_file.h"
#include "text_line.h"
#include "word_indexer.h"
#include "word_list.h"
#include "word_root_table.h"
#include "words_file.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The table is loaded by the first lookup, so each test writes its w2r.bin before calling RootOf
// or IsStopWord. A test that writes the file again has to reset the state in between, or the
// answers would still come from the table already loaded.
class WordRootTest : public SearchTest { };

TEST_F(WordRootTest, RootOfLooksUpTheFirstTenLettersInUpperCase)
{
    WriteW2R(BuildW2RFile({ { "ANTENNAS", "ANTENNA" }, { "INTERNATIO", "INTERNAT" }, { "BEAM", "BEAM" } }, {}));
    struct Case {
        const char *word;
        const char *root;
        bool found;
    };
    const Case cases[] = {
        { "Antennas", "ANTENNA", true },
        { "internationalisations", "INTERNAT", true }, // 21 letters: only the first 10 count
        { "beam", "BEAM", true },
        { "Dipole", "DIPOLE", false },
        { "transmitterless", "TRANSMITTE", false }, // unknown: the key itself, cut to 10
        { "", "", false },
    };
    for (const auto &c : cases) {
        // The flag starts as the opposite of what is expected, so a call that leaves it alone
        // fails the check.
        bool found = !c.found;
        EXPECT_EQ(RootOf(c.word, &found), c.root) << c.word;
        EXPECT_EQ(found, c.found) << c.word;
    }
}

// The keys of a root: the first of equal keys only, roots matched ignoring case, the same
// answer from a scan of the table, from its remembered result and from the reverse index.
TEST_F(WordRootTest, KeysOfRootAnswerTheSameFromTheScanAndFromTheIndex)
{
    // The second ANTENNAS names another root and BEAMS has its root in lower case, which are the
    // two points the checks below turn on.
    WriteW2R(RawW2R(10, 8,
        { { "ANTENNA", "ANTENN" }, { "ANTENNAS", "ANTENN" }, { "ANTENNAS", "OTHER" }, { "BEAM", "BEAM" },
            { "BEAMS", "beam" }, { "YAGI", "YAGI" } },
        {}));
    WordRootTable &table = WordRootTable::Instance();
    auto keys = [&](std::string_view root) {
        std::vector<std::string_view> found;
        table.KeysOfRoot(root, found);
        std::vector<std::string> texts;
        // The keys come back as views of the full key width, filled up with NULs, so the text ends
        // at the first NUL. A key that fills the width has none, and then the whole view is taken.
        for (const auto k : found)
            texts.emplace_back(k.substr(0, k.find('\0')));
        // The order in which the keys are found is no part of the contract, so the lists are
        // sorted before they are compared.
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    auto check = [&](const char *when) {
        EXPECT_EQ(keys("antenn"), (std::vector<std::string> { "ANTENNA", "ANTENNAS" })) << when;
        EXPECT_EQ(keys("BEAM"), (std::vector<std::string> { "BEAM", "BEAMS" })) << when;
        EXPECT_TRUE(keys("OTHER").empty()) << when; // a later duplicate key never answers
        EXPECT_TRUE(keys("YAG").empty()) << when;
    };
    // The order of the three passes matters: a root has to be asked for once before its remembered
    // answer can be tested, and both have to come before the other roots bring on the index.
    check("scanned");
    check("remembered");
    for (int i = 0; i < 40; ++i) // enough other roots to have the index built
        EXPECT_TRUE(keys("ROOT" + std::to_string(i)).empty());
    check("indexed");
}

TEST_F(WordRootTest, AWordLongerThanTheKeyWidthIsReturnedUnchanged)
{
    // With keys of four letters, an eight-letter word cannot be in the table and comes back whole
    // in upper case, not cut to four. Yagi fits the width exactly, and its root fills all eight
    // bytes of the value with no NUL after it.
    WriteW2R(RawW2R(4, 8, { { "BEAM", "BEAMROOT" }, { "YAGI", "YAGIROOT" } }, {}));
    bool found = true;
    EXPECT_EQ(RootOf("antennas", &found), "ANTENNAS");
    EXPECT_FALSE(found);
    EXPECT_EQ(RootOf("Yagi", &found), "YAGIROOT");
    EXPECT_TRUE(found);
}

TEST_F(WordRootTest, MissingFileGivesTheOpenError)
{
    try {
        RootOf("x");
        FAIL() << "no exception";
    } catch (const dbxmsg &) {
        FAIL() << "a missing file is a file error, not a format error";
    } catch (const xmsg &e) {
        EXPECT_EQ(e.why(), dir.File("w2r.bin") + ": No such file or directory in Open");
    }
}

TEST_F(WordRootTest, DamagedFilesAreRefusedWithOneText)
{
    const std::string good = RawW2R(10, 8, { { "ANTENNAS", "ANTENNA" }, { "BEAM", "BEAM" } }, { "THE" });
    // Overwrites one header integer in a copy of the good file. The count is at byte 12, the key
    // width at 16 and the value width at 20.
    auto patch = [&](std::size_t at, std::int32_t value) {
        std::string bytes = good;
        std::string v;
        AppendInt32(v, value);
        bytes.replace(at, 4, v);
        return bytes;
    };
    // The good file is 68 bytes long: 24 of header, two entries of 18, the stop count and one line
    // of four bytes. A count of 1000 would need 18000 bytes for the entries. The largest count
    // times 18 does not fit 32 bits, so that case also fails if the size is worked out in 32-bit
    // arithmetic. Twenty bytes of header lack the value width.
    const std::pair<const char *, std::string> cases[] = {
        { "first line", "W2X\n" + good.substr(4) },
        { "first line with CR", "W2R\r\n" + good.substr(4) },
        { "header cut short", good.substr(0, 20) },
        { "key width 0", patch(16, 0) },
        { "value width 0", patch(20, 0) },
        { "negative key width", patch(16, -5) },
        { "key width beyond the file", patch(16, 0x7fffffff) },
        { "count beyond the file", patch(12, 1000) },
        { "negative count", patch(12, -1) },
        { "huge count and widths", patch(12, 0x7fffffff) },
    };
    for (const auto &[name, bytes] : cases) {
        // Each case needs a load of its own, which takes place only after the state of the case
        // before is dropped.
        ResetWordIndexState();
        WriteW2R(bytes);
        try {
            RootOf("beam");
            ADD_FAILURE() << name << ": accepted";
        } catch (const dbxmsg &e) {
            EXPECT_EQ(e.why(), "w2r.bin invalid") << name;
        }
    }
}

// One pair of keys out of order does not make every title search fail: the lookup in memory
// does not need the order. The file fallback's binary search keeps to the order it finds.
TEST_F(WordRootTest, KeysOutOfOrderAreAcceptedAndSaidOnce)
{
    // The keys step down once, from YAGIS to BEAM, and that is the one key the message counts.
    WriteW2R(RawW2R(
        10, 8, { { "ANTENNAS", "ANTENNA" }, { "YAGIS", "YAGI" }, { "BEAM", "BEAM" }, { "ZEPP", "ZEPP" } }, { "THE" }));
    // The message is written while the table loads, so the capture has to begin before the first
    // lookup.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RootOf("beam"), "BEAM");
    EXPECT_EQ(RootOf("yagis"), "YAGI");
    EXPECT_EQ(RootOf("antennas"), "ANTENNA");
    EXPECT_EQ(RootOf("zepp"), "ZEPP");
    EXPECT_TRUE(IsStopWord("the"));
    // Comparing the whole captured text shows that five lookups gave a single line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Scrib: " + WordRootTable::Instance().File().Path() + ": 1 key out of order\n");

    // The table held in memory has to go first, or the limit of 0 would come too late to send the
    // lookups to the file.
    ResetWordIndexState();
    WordRootTable::Instance().SetWarningHandler([](const std::string &) {});
    WordRootTable::Instance().SetMemoryLimit(0);
    testing::internal::CaptureStderr();
    // ANTENNAS is below all the other keys and ZEPP above them, so each comparison of a binary
    // search points the right way for these two, however the middle keys are ordered.
    EXPECT_EQ(RootOf("antennas"), "ANTENNA");
    EXPECT_EQ(RootOf("zepp"), "ZEPP");
    testing::internal::GetCapturedStderr();
    // The limit and the handler belong to the one shared table, so they are put back before the
    // next test.
    WordRootTable::Instance().SetMemoryLimit(std::numeric_limits<std::size_t>::max());
    WordRootTable::Instance().SetWarningHandler({});
}

// Of equal keys the first answers, whether the table is searched by halving (sorted) or
// through the hash index it gets when keys are out of order.
TEST_F(WordRootTest, TheFirstOfEqualKeysAnswersInSortedAndUnsortedTables)
{
    const Entries sorted = { { "ANTENNAS", "ANTENNA" }, { "ANTENNAS", "OTHER" }, { "BEAM", "BEAM" },
        { "BEAM", "LATER" }, { "YAGIS", "YAGI" } };
    // The equal keys are not neighbours here, so the first has to be told from the later one by
    // its place in the file and not by looking at the entry before.
    const Entries unsorted = { { "YAGIS", "YAGI" }, { "BEAM", "BEAM" }, { "ANTENNAS", "ANTENNA" }, { "BEAM", "LATER" },
        { "ANTENNAS", "OTHER" } };
    for (const auto &[name, entries] : { std::pair { "sorted", sorted }, std::pair { "unsorted", unsorted } }) {
        ResetWordIndexState();
        WriteW2R(RawW2R(10, 8, entries, {}));
        testing::internal::CaptureStderr();
        EXPECT_EQ(RootOf("antennas"), "ANTENNA") << name;
        EXPECT_EQ(RootOf("beam"), "BEAM") << name;
        EXPECT_EQ(RootOf("yagis"), "YAGI") << name;
        bool found = true;
        EXPECT_EQ(RootOf("zepp", &found), "ZEPP") << name;
        EXPECT_FALSE(found) << name;
        EXPECT_TRUE(WordRootTable::Instance().Indexed()) << name;
        std::vector<std::string_view> keys;
        // LATER is the root of a repeated key only, and as that entry does not answer for its key,
        // the root has no keys in the reverse direction either.
        WordRootTable::Instance().KeysOfRoot("later", keys);
        EXPECT_TRUE(keys.empty()) << name;
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(WordRootTest, DamagedStopListsAreRefused)
{
    const std::string good = RawW2R(10, 8, { { "BEAM", "BEAM" } }, { "THE" });
    // The header of 24 bytes and one entry of 10 + 8 put the stop count at byte 42, where RawW2R
    // writes it.
    const std::size_t stopAt = 24 + 18;
    // Changes the stop list's offset, held at byte 8 of the header, and the count at its real
    // place. The count is written there even when the new offset leads elsewhere.
    auto withStop = [&](std::int32_t offset, std::int32_t count) {
        std::string bytes = good;
        std::string v;
        AppendInt32(v, offset);
        bytes.replace(8, 4, v);
        std::string c;
        AppendInt32(c, count);
        bytes.replace(stopAt, 4, c);
        return bytes;
    };
    // Four bytes follow the count. They cannot hold 500 lines, but three empty lines would fit, so
    // the last case is not caught by comparing the count with the bytes left and needs the lines
    // themselves to be counted.
    const std::pair<const char *, std::string> cases[] = {
        { "offset beyond the file", withStop(100000, 1) },
        { "negative offset", withStop(-4, 1) },
        { "count beyond the file", withStop(static_cast<std::int32_t>(stopAt), 500) },
        { "more lines counted than written", withStop(static_cast<std::int32_t>(stopAt), 3) },
    };
    for (const auto &[name, bytes] : cases) {
        ResetWordIndexState();
        WriteW2R(bytes);
        // The root lookup succeeds on the same bytes, which shows that the stop list is checked
        // when it is first needed and not together with the table.
        EXPECT_EQ(RootOf("beam"), "BEAM") << name; // the table itself is sound
        try {
            IsStopWord("the");
            ADD_FAILURE() << name << ": accepted";
        } catch (const dbxmsg &e) {
            EXPECT_EQ(e.why(), "w2r.bin invalid") << name;
        }
    }
}

TEST_F(WordRootTest, TableThatCannotBeHeldInMemoryIsReadFromTheFile)
{
    std::vector<std::string> warnings;
    // The handler holds a reference to the local vector, so it has to be removed before the test
    // returns. It is set before the first lookup, as the warning comes with the attempt to load.
    WordRootTable::Instance().SetWarningHandler([&](const std::string &w) { warnings.push_back(w); });
    WordRootTable::Instance().SetMemoryLimit(0);
    WriteW2R(BuildW2RFile({ { "ANTENNAS", "ANTENNA" }, { "BEAM", "BEAM" }, { "YAGIS", "YAGI" } }, { "THE" }));
    // The lookups go to the last key, the first key, the stop list and back to the middle key, so
    // no read can lean on where the one before left the file.
    EXPECT_EQ(RootOf("yagis"), "YAGI");
    EXPECT_EQ(RootOf("antennas"), "ANTENNA");
    EXPECT_TRUE(IsStopWord("The"));
    EXPECT_EQ(RootOf("beam"), "BEAM");
    EXPECT_FALSE(WordRootTable::Instance().InMemory());
    // Four lookups give one warning: the failed load is not reported again each time.
    EXPECT_EQ(warnings, std::vector<std::string> { "Warning: Short of memory" });
    WordRootTable::Instance().SetMemoryLimit(std::numeric_limits<std::size_t>::max());
    WordRootTable::Instance().SetWarningHandler({});
}

TEST_F(WordRootTest, StopListSkipsCommentsAndEmptyLines)
{
    // The stop count written is 4, as it counts lines and not words. Blanks, tabs and the carriage
    // return around a word are removed, and the words are held in upper case.
    WriteW2R(RawW2R(10, 8, {}, { "# common words", "", "  the", "\tOf\r" }));
    EXPECT_EQ(StopFile::Instance().Words(), (std::vector<std::string> { "THE", "OF" }));
    EXPECT_TRUE(IsStopWord("THE"));
    EXPECT_TRUE(IsStopWord("of"));
    EXPECT_FALSE(IsStopWord("# common words"));
    EXPECT_FALSE(IsStopWord(""));
}

TEST_F(WordRootTest, EmptyStopList)
{
    WriteW2R(RawW2R(10, 8, { { "BEAM", "BEAM" } }, {}));
    EXPECT_FALSE(IsStopWord("the"));
}

// The root table is empty and THE is the only stop word, so the expected tokens do not depend on
// the default stop list.
class SplitWordsTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        WriteW2R(RawW2R(10, 8, {}, { "THE" }));
    }
    static std::vector<std::string> Split(const std::string &text, unsigned flags)
    {
        return SplitWords(text, flags).Words();
    }
};

TEST_F(SplitWordsTest, FlagsDropNumbersStopWordsAndShortTokens)
{
    using V = std::vector<std::string>;
    struct Case {
        const char *text;
        unsigned flags;
        V words;
    };
    // Flag 1 drops numbers, 2 stop words and 4 short tokens such as the 2 of 2-meter, while 255
    // turns on all of them. A single period vanishes and joins its neighbours, so U.S.A gives USA,
    // but a run of two or more splits. In .the the period goes before the stop list is asked, so
    // nothing is left. Tabs and angle brackets are not delimiters and stay in the token.
    const Case cases[] = {
        { "The 2-meter antenna", 255, { "meter", "antenna" } },
        { "The 2-meter antenna", 0, { "The", "2", "meter", "antenna" } },
        { "The 2-meter antenna", 1, { "The", "meter", "antenna" } },
        { "The 2-meter antenna", 2, { "2", "meter", "antenna" } },
        { "The 2-meter antenna", 4, { "The", "meter", "antenna" } },
        { "1995 12 a4 x", 1, { "a4", "x" } },
        { "U.S.A", 0, { "USA" } },
        { "U.S.A.", 255, { "USA" } },
        { "end...start", 0, { "end", "start" } },
        { "a..b", 0, { "a", "b" } },
        { ".the", 255, {} },
        { "", 255, {} },
        { "  ,;  ", 0, {} },
        { "tab\tkept <less> greater", 0, { "tab\tkept", "<less>", "greater" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Split(c.text, c.flags), c.words) << c.text << " flags " << c.flags;
}

TEST_F(SplitWordsTest, EachOfTheThirtyOneDelimitersSplits)
{
    ASSERT_EQ(kWordDelimiters.size(), 31u);
    for (char d : kWordDelimiters) {
        if (d == '.')
            continue; // periods are dropped before splitting
        const std::string text = std::string("left") + d + "right";
        EXPECT_EQ(Split(text, 0), (std::vector<std::string> { "left", "right" })) << "delimiter " << d;
    }
    EXPECT_EQ(Split("left.right", 0), (std::vector<std::string> { "leftright" }));
}

TEST_F(SplitWordsTest, TokenKeysAreTheKeysOfTheTokens)
{
    // ForEachTokenKey makes the keys straight from the text, so it has to agree with splitting
    // first and cutting afterwards. Words of 10 and 11 letters test the cut. In the word with a
    // period after each letter, the ten have to be counted without the periods, which gives
    // SUPERCALIF.
    const char *texts[] = { "The 2-meter antenna", "U.S.A.", "end...start", "a..b", ".x.", "a. .b", "..", ".", "",
        "  ,;  ", "Supercalifragilistic expialidocious", "abcdefghij abcdefghijk", "Mixed.Case.WORDS",
        "tab\tkept <less> ~x~", "s.u.p.e.r.c.a.l.i.f.r.a.g", "\xe9t\xe9 ok" };
    for (const char *text : texts) {
        std::vector<std::string> expected;
        std::string scratch;
        ForEachToken(text, scratch, [&](std::string_view token) { expected.push_back(WordRootKey(token)); });
        std::vector<std::string> keys;
        ForEachTokenKey<WordRootTable::kKeyLength>(text, [&](std::string_view key) { keys.emplace_back(key); });
        EXPECT_EQ(keys, expected) << text;
    }
}

TEST_F(SplitWordsTest, ListContainsIgnoresCaseAndHasAPrefixMode)
{
    WordList list = SplitWords("Yagi Antennas", 0);
    EXPECT_TRUE(list.Contains("YAGI"));
    EXPECT_FALSE(list.Contains("Ant"));
    EXPECT_TRUE(list.Contains("ant", true));
    EXPECT_EQ(list.Count(), 2);
}

// The word sections are built by hand and not by the indexer, so each test knows exactly which
// entries they hold and where.
class WordSectionTest : public SearchTest {
protected:
    MasterSpec Spec()
    {
        MasterSpec spec = PublicationSpec("MAG",
            { Article(1, 1995, 1, "Beam one"), Article(2, 1995, 2, "Yagi two"), Article(3, 1995, 3, "Yagi three") });
        spec.frequencies = { { 12, "BEAM" }, { 3, "YAGI" }, { 7, "DIPOLE" } };
        // The number is the record's place in the list above. DIPOLE is given last but found
        // between BEAM and YAGI, as the file holds the entries sorted by word. It points to the
        // first record, whose title lacks the word, so a hit on it can only come from the index.
        spec.wordIndex = { { 0, "BEAM" }, { 1, "YAGI" }, { 2, "YAGI" }, { 0, "DIPOLE" } };
        return spec;
    }
    // The member pointer picks the section from the layout that BuildMasterFile fills in. Within a
    // section the count is at byte 0 and the width at byte 4.
    std::string Damaged(std::int32_t MasterLayout::*section, std::int32_t at, std::int32_t value)
    {
        MasterLayout layout;
        std::string bytes = BuildMasterFile(Spec(), &layout);
        std::string v;
        AppendInt32(v, value);
        bytes.replace(static_cast<std::size_t>(layout.*section + at), 4, v);
        return bytes;
    }
};

TEST_F(WordSectionTest, FrequencyOfPresentAndAbsentRoots)
{
    Publication &pub = AddPublication("MAG.DAT", Spec());
    EXPECT_EQ(pub.Frequencies().Frequency("BEAM"), 12);
    EXPECT_EQ(pub.Frequencies().Frequency("YAGI"), 3);
    EXPECT_EQ(pub.Frequencies().Frequency("ZZZ"), 0); // after every entry
    EXPECT_EQ(pub.Frequencies().Frequency("AAA"), 0); // before every entry
    EXPECT_EQ(pub.Frequencies().Frequency("CAT"), 0); // between two entries
    EXPECT_EQ(pub.Frequencies().Frequency("beam"), 0); // byte order: roots are upper case
    EXPECT_EQ(pub.Frequencies().Frequency("BEA"), 0); // a prefix is not the word
}

TEST_F(WordSectionTest, PublicationWithoutFrequencySectionAnswersZero)
{
    std::string bytes = BuildMasterFile(Spec());
    // With these four bytes zero the answer is 0 and no exception, unlike the damaged sections of
    // the next test.
    bytes.replace(16, 4, std::string(4, '\0'));
    Publication &pub = AddPublication("MAG.DAT", bytes);
    EXPECT_EQ(pub.Frequencies().Frequency("BEAM"), 0);
}

TEST_F(WordSectionTest, DamagedWordSectionsAreFormatErrors)
{
    const std::pair<const char *, std::string> frequencyCases[] = {
        { "count beyond the file", Damaged(&MasterLayout::frequency, 0, 1000000) },
        { "negative count", Damaged(&MasterLayout::frequency, 0, -1) },
        { "negative width", Damaged(&MasterLayout::frequency, 4, -1) },
        { "width beyond the file", Damaged(&MasterLayout::frequency, 4, 0x7ffffff0) },
    };
    for (const auto &[name, bytes] : frequencyCases) {
        // The cases share one file name, so the publication of the case before is removed first.
        Catalogue::Instance().Clear();
        Publication &pub = AddPublication("MAG.DAT", bytes);
        // Adding the publication stands outside the check: the damage must come to light only when
        // the section is read.
        EXPECT_THROW(pub.Frequencies().Frequency("BEAM"), dbxmsg) << name;
    }
    const std::pair<const char *, std::string> indexCases[] = {
        { "count beyond the file", Damaged(&MasterLayout::wordIndex, 0, 1000000) },
        { "negative count", Damaged(&MasterLayout::wordIndex, 0, -7) },
        { "negative width", Damaged(&MasterLayout::wordIndex, 4, -1) },
        { "width beyond the file", Damaged(&MasterLayout::wordIndex, 4, 0x7ffffff0) },
    };
    for (const auto &[name, bytes] : indexCases) {
        Catalogue::Instance().Clear();
        Publication &pub = AddPublication("MAG.DAT", bytes);
        RecWordSearch search("YAGI");
        Rec rec;
        EXPECT_THROW(search.First(rec, &pub), dbxmsg) << name;
    }
}

TEST_F(WordSectionTest, ZeroWidthSectionsAnswerNothing)
{
    MasterSpec spec = Spec();
    // An empty word as the only entry gives a section of width 0. It counts as valid and simply
    // holds nothing to find.
    spec.frequencies = { { 5, "" } };
    spec.wordIndex = { { 0, "" } };
    Publication &pub = AddPublication("MAG.DAT", spec);
    EXPECT_EQ(pub.Frequencies().Frequency("BEAM"), 0);
    RecWordSearch search("BEAM");
    Rec rec;
    EXPECT_FALSE(search.First(rec, &pub));
}

TEST_F(WordSectionTest, FirstStopsAtTheNextWordOrFailsAfterTheLast)
{
    Publication &pub = AddPublication("MAG.DAT", Spec());
    Rec rec;
    // The word is given in lower case and still finds the upper-case entries of the index, whereas
    // Frequency compares byte for byte.
    RecWordSearch yagi("yagi");
    ASSERT_TRUE(yagi.First(rec, &pub));
    EXPECT_EQ(rec.Title(), "Yagi two");
    ASSERT_TRUE(yagi.Next(rec));
    EXPECT_EQ(rec.Title(), "Yagi three");
    EXPECT_FALSE(yagi.Next(rec)); // the last entry

    // First succeeds even though the word is absent, and stops at the entry where it would stand.
    // A caller has to compare EntryWord with the word wanted before using the record.
    RecWordSearch cat("CAT"); // between BEAM and DIPOLE: the first DIPOLE entry is read
    ASSERT_TRUE(cat.First(rec, &pub));
    EXPECT_EQ(WordsFile::Instance().EntryWord(), "DIPOLE");
    EXPECT_EQ(rec.Title(), "Beam one");

    // ZEBRA sorts after the last entry, so there is none to stop at, and Next after such a failure
    // fails as well.
    RecWordSearch zebra("ZEBRA");
    EXPECT_FALSE(zebra.First(rec, &pub));
    EXPECT_FALSE(zebra.Next(rec));
}

TEST_F(WordSectionTest, FirstWithoutPublicationUsesTheFirstOfTheCatalogue)
{
    AddPublication("MAG.DAT", Spec());
    Rec rec;
    RecWordSearch beam("BEAM");
    ASSERT_TRUE(beam.First(rec, nullptr));
    EXPECT_EQ(rec.Title(), "Beam one");
}

TEST_F(WordSectionTest, WordFillingTheWholeWidthNeedsNoTerminator)
{
    MasterSpec spec = Spec();
    // All words here have four letters, so the width is four and no NUL ends them. The reader has
    // to stop at the width or it would run on into the next entry.
    spec.frequencies = { { 2, "YAGI" }, { 4, "BEAM" } };
    spec.wordIndex = { { 1, "YAGI" }, { 0, "BEAM" } };
    Publication &pub = AddPublication("MAG.DAT", spec);
    EXPECT_EQ(pub.Frequencies().Frequency("YAGI"), 2);
    EXPECT_EQ(pub.Frequencies().Frequency("BEAM"), 4);
    Rec rec;
    RecWordSearch yagi("YAGI");
    ASSERT_TRUE(yagi.First(rec, &pub));
    EXPECT_EQ(WordsFile::Instance().EntryWord(), "YAGI");
}

TEST_F(WordSectionTest, WordIndexEntryPointingOutsideTheRecordsIsAFormatError)
{
    MasterLayout layout;
    std::string bytes = BuildMasterFile(Spec(), &layout);
    std::string v;
    AppendInt32(v, 0x7fff0000);
    // The eight bytes skipped are the count and the width. The entries are sorted, so the first
    // belongs to BEAM, the word searched for below.
    bytes.replace(static_cast<std::size_t>(layout.wordIndex + 8), 4, v); // first entry's record offset
    Publication &pub = AddPublication("MAG.DAT", bytes);
    RecWordSearch beam("BEAM");
    Rec rec;
    EXPECT_THROW(beam.First(rec, &pub), dbxmsg);
}

TEST_F(WordRootTest, MatcherFindsAWordAtTheSameTokensWhetherItScansForFirstLettersOrNot)
{
    // A matcher for one root looks only at tokens that start with its keys' first letters;
    // with seven roots of seven first letters it keys every token. Both must find MERER in
    // the same texts, wherever the periods and the 16-byte blocks fall.
    WriteW2R(
        BuildW2RFile({ { "MERERS", "MERER" }, { "MERERING", "MERER" }, { "ANTENNAS", "ANTENNA" }, { "BEAM", "BEAM" },
                         { "COIL", "COIL" }, { "DIPOLE", "DIPOLE" }, { "ECHO", "ECHO" }, { "FEED", "FEED" } },
            { "THE" }));
    const std::vector<std::string_view> one = { "MERER" };
    const std::vector<std::string_view> seven = { "MERER", "ANTENNA", "BEAM", "COIL", "DIPOLE", "ECHO", "FEED" };
    const auto few = RecordWordMatcher::Build(one, WordRootTable::Instance());
    const auto every = RecordWordMatcher::Build(seven, WordRootTable::Instance());
    ASSERT_TRUE(few && every);
    std::vector<std::string> texts = { "merer", "Merers", "MERERING", "A.MERER", "A..MERER", ".MERER", "..merer",
        " .Merering", "a.b.merer", "xmerer", "merer.", "mere.r", "me..rer", "MERERX", "(merer)", "beam,merer", "m", "",
        "mer", "merer!", "a...merer", "Merer's", "m.e.r.e.r" };
    // The padding moves the start of the word from byte 10 to byte 20, past the block boundary at
    // 16. Spaces leave the word a token of its own, while x before it makes a longer one that must
    // not match unless a run of periods splits it. The loops add 6 × 11 × 3 = 198 texts.
    for (const char *word : { "merer", ".merer", "..merer", "x.merer", "x..merer", "mere.rs" })
        for (std::size_t pad = 10; pad <= 20; ++pad) {
            texts.push_back(std::string(pad, ' ') + word);
            texts.push_back(std::string(pad, 'x') + word);
            texts.push_back(std::string(pad, '.') + word);
        }
    int found = 0;
    for (const auto &t : texts) {
        // MERER is the first root of both lists, so its answer is bit 0 in both results, and the
        // mask hides whatever the other six roots find.
        const bool a = few->Find(t, "") & 1;
        EXPECT_EQ(a, (every->Find(t, "") & 1) != 0) << "\"" << t << "\"";
        EXPECT_EQ(a, (few->Find("", t) & 1) != 0) << "keywords \"" << t << "\"";
        found += a;
    }
    // Two matchers that found nothing at all would agree on each text, so a fair number of real
    // matches is required.
    EXPECT_GT(found, 40);
}

TEST_F(WordRootTest, MatcherAnswersAsTheTokenizerWithTheTableOverGeneratedTexts)
{
    // The matcher against the plain definition (every token of SplitWords looked up in the
    // table, the key its own root when absent) for root sets that scan for first letters, for
    // pairs of first and second letters (one-letter keys and digits among them) and for every
    // token; texts of letters the keys start with, periods and delimiters, read on their own
    // and inside a larger buffer.
    WriteW2R(BuildW2RFile({ { "MERERS", "MERER" }, { "MERERING", "MERER" }, { "MAST", "MAST" }, { "MASTS", "MAST" },
                              { "M", "MERER" }, { "LAICH", "LAICH" }, { "LE", "LAICH" }, { "A1B", "A1B" },
                              { "LAMP", "LAMP" }, { "LOOP", "LOOP" }, { "EM", "MERER" } },
        { "THE" }));
    // Bit i of a result stands for root i of the set. ME and E are not in the table, so they match
    // only as words that are their own root, while the keys M and EM lead to MERER and test very
    // short tokens.
    const std::vector<std::vector<std::string_view>> rootSets
        = { { "MERER" }, { "MERER", "LAICH" }, { "MAST" }, { "MERER", "MAST", "LAMP", "LOOP" }, { "A1B", "MERER" },
              { "MERER", "LAICH", "LAMP", "LOOP", "A1B", "MAST" }, { "ME" }, { "E" } };
    const char alphabet[] = "mMeErRsSlLaAiIcChH1bBpPoOtT..  ,;-'x";
    // The seed is fixed, so a failure comes back with the same texts on the next run.
    std::mt19937 random(1222);
    const auto text = [&] {
        std::string t(random() % 40, ' ');
        // The period and the space stand twice in the alphabet and so come up twice as often as
        // the other characters. The size less one leaves out the closing NUL.
        for (char &c : t)
            c = alphabet[random() % (sizeof alphabet - 1)];
        return t;
    };
    std::string token;
    // Works out the expected bits the slow way, token by token through RootOf, over title and
    // keywords together. A root found in either sets its bit, and finding it again changes
    // nothing.
    const auto reference = [&](const std::vector<std::string_view> &roots, std::string_view a, std::string_view b) {
        std::uint64_t bits = 0;
        for (const std::string_view t : { a, b })
            ForEachToken(t, token, [&](std::string_view w) {
                const std::string root = RootOf(w);
                for (std::size_t i = 0; i < roots.size(); ++i)
                    if (EqualsNoCase(root, roots[i]))
                        bits |= std::uint64_t { 1 } << i;
            });
        return bits;
    };
    int matches = 0;
    for (const auto &roots : rootSets) {
        const auto matcher = RecordWordMatcher::Build(roots, WordRootTable::Instance());
        ASSERT_TRUE(matcher);
        for (int round = 0; round < 1500; ++round) {
            const std::string title = text();
            const std::string keywords = text();
            // The same texts inside one buffer, something readable after them.
            const std::string buffer = title + "\t" + keywords + "\n" + text();
            const std::string_view inTitle(buffer.data(), title.size());
            // The one extra byte steps over the tab between title and keywords.
            const std::string_view inKeywords(buffer.data() + title.size() + 1, keywords.size());
            const std::uint64_t expected = reference(roots, title, keywords);
            SCOPED_TRACE("\"" + title + "\" / \"" + keywords + "\" roots " + std::string(roots.front()));
            EXPECT_EQ(matcher->Find(title, keywords), expected);
            // The last argument marks where the readable bytes end, beyond the two views. Letters
            // that follow a view in the buffer must not lengthen its last token, so the result has
            // to equal that of the separate strings.
            EXPECT_EQ(matcher->Find(inTitle, inKeywords, buffer.data() + buffer.size()), expected);
            matches += expected != 0;
        }
    }
    // Most texts could miss their roots by chance, so this makes sure that enough of the 12000
    // rounds compared a real match.
    EXPECT_GT(matches, 500);
}

} // namespace
