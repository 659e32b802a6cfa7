// The page-text index file: what the writer stores the reader gives back, and every damaged
// count or offset is refused with an error naming the file and the section.

#include "byte_cursor.h"
#include "page_text_fixture.h"
#include "page_text_format.h"
#include "page_text_index.h"
#include "page_text_writer.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace fmt = page_text_format;

namespace {

// Runs against a database written anew for each test, because BuildPageTextIndex needs the
// fixture's roots to turn words into posting keys.
class PageTextIndexTest : public PageTextTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it resets the word-root table and stop list that
        // WriteDatabase then fills.
        PageTextTest::SetUp();
        // The title makes ANTENNA a known root, so that "antennas" on a page is counted under it.
        WriteDatabase({ "The Moxon Antenna" });
    }

    // Pages are handed over out of key order and with one key twice, so the writer has to sort and
    // drop. In the result page 0 is 1994/12/2, page 1 is 1995/1/5 with the later text and page 2
    // is 1995/1/6; the damage rows rely on these positions.
    std::string ThreePages()
    {
        std::vector<StoredPage> pages;
        pages.push_back(StorePage(TextPage({ 1995, 1, 6 }, "coax balun")));
        pages.push_back(StorePage(TextPage({ 1995, 1, 5 }, "stale words")));
        pages.push_back(StorePage(TextPage({ 1994, 12, 2 }, "resistor")));
        // The same key again: the later page replaces the earlier.
        pages.push_back(StorePage(TextPage({ 1995, 1, 5 }, "antenna tuner with coax antennas")));
        return BuildPageTextIndex(std::move(pages), *roots);
    }
};

// Overwrites four bytes in place. The replacement is as long as what it replaces, so the file size
// and all later offsets stay as they were and only the chosen field is wrong.
void PutU32(std::string &bytes, std::size_t at, std::uint32_t v)
{
    std::string le;
    AppendU32(le, v);
    bytes.replace(at, 4, le);
}

void PutU64(std::string &bytes, std::size_t at, std::uint64_t v)
{
    std::string le;
    AppendU64(le, v);
    bytes.replace(at, 8, le);
}

// Page entries have a fixed size and start right behind the header, so page 2 lies two entries
// after it.
std::size_t PageAt(std::size_t i)
{
    return fmt::kHeaderSize + i * fmt::kPageEntrySize;
}

// The root table comes after word blocks of varying length, so its place is read from the header
// of the same bytes. Call it while that header field is still intact.
std::size_t RootAt(const std::string &bytes, std::size_t i)
{
    return ReadU64At(bytes, fmt::kRootTableAt) + i * fmt::kRootEntrySize;
}

/// Reads everything a query can reach: every page's words and every root's postings.
void ReadAll(const PageTextIndex &index)
{
    // Opening checks the tables, while blocks and posting lists are decoded only when asked for.
    // Without these loops, damage inside them would go unseen.
    for (std::uint32_t i = 0; i < index.PageCount(); ++i)
        (void)index.Words(i);
    for (std::uint32_t i = 0; i < index.RootCount(); ++i)
        (void)index.Postings(index.Root(i));
}

} // namespace

TEST_F(PageTextIndexTest, RoundTripKeepsPagesWordsAndPostingsInKeyOrder)
{
    const PageTextIndex index = PageTextIndex::FromBytes(ThreePages(), "MAG.ptx");
    ASSERT_EQ(index.PageCount(), 3u);
    EXPECT_EQ(index.Pages()[0].key, (PageKey { 1994, 12, 2 }));
    EXPECT_EQ(index.Pages()[1].key, (PageKey { 1995, 1, 5 }));
    EXPECT_EQ(index.Pages()[2].key, (PageKey { 1995, 1, 6 }));

    // Built from the same text as the later of the two pages with this key, so equal words also
    // prove which one was kept.
    const PageText expected = TextPage({ 1995, 1, 5 }, "antenna tuner with coax antennas");
    EXPECT_EQ(index.Pages()[1].source, expected.source);
    EXPECT_EQ(index.Pages()[1].width, 2550);
    EXPECT_EQ(index.Words(1), expected.words);
    EXPECT_EQ(index.FindPage({ 1995, 1, 6 }), 2u);
    EXPECT_FALSE(index.FindPage({ 1995, 1, 7 }));

    // antenna and antennas share a root; "with" is a stop word and has no postings.
    EXPECT_EQ(index.Postings("ANTENNA"), (std::vector<Posting> { { 1, 2 } }));
    // Each posting is a page position and its hits there: COAX stands once on page 1 and once on
    // page 2.
    EXPECT_EQ(index.Postings("COAX"), (std::vector<Posting> { { 1, 1 }, { 2, 1 } }));
    EXPECT_TRUE(index.Postings("WITH").empty());
    // The replaced page must leave no postings behind, or a search would find words its page no
    // longer has.
    EXPECT_TRUE(index.Postings("STALE").empty());
}

TEST_F(PageTextIndexTest, WordBoxesFarApartAndAtThePageEdgesSurvive)
{
    PageText page = TextPage({ 1995, 1, 1 }, "");
    // The first box ends exactly at the page's edges, 2450 + 100 = 2550 and 3250 + 50 = 3300, and
    // must still count as inside. The next word jumps back to the origin, so positions have to
    // survive large steps in both directions. Confidences 100 and 0 are the two ends of the range.
    page.words = { { "edge", { 2450, 3250, 100, 50 }, 100 }, { "origin", { 0, 0, 1, 1 }, 0 },
        { "wide", { 0, 1000, 2550, 10 }, 55 } };
    const PageTextIndex index = PageTextIndex::FromBytes(BuildPageTextIndex({ StorePage(page) }, *roots), "MAG.ptx");
    EXPECT_EQ(index.Words(0), page.words);
}

TEST_F(PageTextIndexTest, DamagedIndexIsRefusedNamingFileAndSection)
{
    struct Row {
        const char *name;
        std::function<void(std::string &)> damage;
        const char *error;
        // Rows with false here must already fail in FromBytes.
        bool whenRead; ///< found on reading a block or a posting list, not on opening
    };
    // Each row breaks one thing in an otherwise good index of three pages, and the error may
    // surface at a neighbour: year 1999 written into page 0 is reported at page 1, whose 1995 now
    // comes too early. A root on 4 pages fails because there are 3. A width of 150 passes as an
    // image size, so that row fails only when the 100-pixel words are decoded and no longer fit.
    const Row rows[] = {
        { "empty file", [](std::string &b) { b.clear(); }, "(header): not a page-text index", false },
        { "cut short by a byte", [](std::string &b) { b.pop_back(); }, "(header): file size", false },
        { "grown by a byte", [](std::string &b) { b += '\0'; }, "(header): file size", false },
        { "wrong magic", [](std::string &b) { b[0] = 'X'; }, "(header): not a page-text index", false },
        { "unknown version", [](std::string &b) { PutU32(b, fmt::kVersionAt, 3); }, "(header): unknown version 3",
            false },
        { "page count beyond the file", [](std::string &b) { PutU32(b, fmt::kPageCountAt, 0xffffffffu); },
            "(page table)", false },
        { "page table moved", [](std::string &b) { PutU64(b, fmt::kPageTableAt, 72); }, "(page table)", false },
        { "root table before the blocks", [](std::string &b) { PutU64(b, fmt::kRootTableAt, 64); }, "(root table)",
            false },
        { "root count beyond the file", [](std::string &b) { PutU32(b, fmt::kRootCountAt, 0x7fffffffu); },
            "(root table)", false },
        { "postings offset off by one",
            [](std::string &b) { PutU64(b, fmt::kPostingsAt, ReadU64At(b, fmt::kPostingsAt) + 1); }, "(postings)",
            false },
        { "postings size off by one",
            [](std::string &b) { PutU64(b, fmt::kPostingsSizeAt, ReadU64At(b, fmt::kPostingsSizeAt) - 1); },
            "(postings)", false },
        { "page without a width", [](std::string &b) { PutU32(b, PageAt(1) + 12, 0); },
            "(page table): page 1 has no valid image size", false },
        { "page taller than any page", [](std::string &b) { PutU32(b, PageAt(1) + 16, 0x7fffffffu); },
            "(page table): page 1 has no valid image size", false },
        { "block before the blocks", [](std::string &b) { PutU64(b, PageAt(0) + 40, 0); },
            "(page table): page 0: words outside the word blocks", false },
        { "block running into the roots", [](std::string &b) { PutU32(b, PageAt(2) + 48, 0xfffffff0u); },
            "(page table): page 2: words outside the word blocks", false },
        { "more words than the block holds", [](std::string &b) { PutU32(b, PageAt(1) + 20, 1000000); },
            "(page table): page 1: more words than its block can hold", false },
        { "pages out of order", [](std::string &b) { PutU32(b, PageAt(0), 1999); },
            "(page table): page 1 out of order or repeated", false },
        { "empty root", [](std::string &b) { b[RootAt(b, 0)] = '\0'; }, "(root table): root 0 is empty", false },
        { "bytes after a root's end", [](std::string &b) { b[RootAt(b, 0) + 15] = 'Z'; },
            "(root table): root 0 has bytes after its end", false },
        { "roots out of order",
            [](std::string &b) { b.replace(RootAt(b, 1), 16, std::string("A") + std::string(15, '\0')); },
            "(root table): root 1 out of order or repeated", false },
        { "root on no page", [](std::string &b) { PutU32(b, RootAt(b, 0) + 16, 0); },
            "(root table): root 0: page count does not fit", false },
        { "root on more pages than there are", [](std::string &b) { PutU32(b, RootAt(b, 0) + 16, 4); },
            "(root table): root 0: page count does not fit", false },
        { "postings beyond their section", [](std::string &b) { PutU64(b, RootAt(b, 0) + 24, 1u << 20); },
            "(root table): root 0: postings outside the postings section", false },
        { "posting list pointing past the last page", [](std::string &b) { b[ReadU64At(b, fmt::kPostingsAt)] = 3; },
            "(postings): the list of", true },
        { "posting with no hits", [](std::string &b) { b[ReadU64At(b, fmt::kPostingsAt) + 1] = 0; },
            "(postings): the list of", true },
        { "word with a confidence above 100",
            [](std::string &b) {
                // The block's offset is at 40 in the page entry and its length at 48, so offset
                // plus length less one is the block's last byte.
                const std::size_t at = ReadU64At(b, PageAt(0) + 40) + ReadU32At(b, PageAt(0) + 48) - 1;
                b[at] = char(200);
            },
            "(words): page 0 does not decode", true },
        { "word without text", [](std::string &b) { b[ReadU64At(b, PageAt(1) + 40)] = 0; },
            "(words): page 1 does not decode", true },
        { "word box beyond the page", [](std::string &b) { PutU32(b, PageAt(1) + 12, 150); },
            "(words): page 1 does not decode", true },
    };
    const std::string good = ThreePages();
    // The undamaged bytes must read through first; otherwise an error in a row would prove nothing
    // about its damage.
    ASSERT_NO_THROW(ReadAll(PageTextIndex::FromBytes(good, "MAG.ptx")));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row keeps damage from adding up.
        std::string bytes = good;
        row.damage(bytes);
        try {
            const PageTextIndex index = PageTextIndex::FromBytes(bytes, "MAG.ptx");
            // Reached only when opening succeeded, which is right just for damage inside a block
            // or posting list.
            EXPECT_TRUE(row.whenRead) << "opened";
            ReadAll(index);
            ADD_FAILURE() << "no error";
        } catch (const dbxmsg &e) {
            const std::string text = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix.
            EXPECT_EQ(text.rfind("MAG.ptx: page-text index damaged ", 0), 0u) << text;
            EXPECT_NE(text.find(row.error), std::string::npos) << text;
        }
    }
}

// Touching a mapped page beyond the file's new end raises SIGBUS, which would kill the process
// unless the reader turns it into an error.
TEST_F(PageTextIndexTest, AnIndexCutShortUnderItsMappingFailsItsReadsInsteadOfEndingTheProcess)
{
    // Enough pages for the word blocks and postings to lie well past the 4 KB the file keeps.
    std::vector<StoredPage> pages;
    // Ordinals 1 to 400 give distinct keys, so no page replaces another and the file grows far
    // past 4096 bytes.
    for (std::int32_t i = 1; i <= 400; ++i)
        pages.push_back(StorePage(TextPage({ 1995, 1, i }, "coax balun antenna tuner dipole ladder line")));
    const std::string path = dir.Write("MAG.ptx", BuildPageTextIndex(std::move(pages), *roots));
    const PageTextIndex index = PageTextIndex::Open(path);
    // Cut only after Open, whose size check must still see the whole file.
    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    // The last page's words are read because their block lies far behind the cut.
    const std::vector<std::pair<const char *, std::function<void()>>> reads = {
        { "words", [&] { (void)index.Words(index.PageCount() - 1); } },
        { "postings", [&] { (void)index.Postings("COAX"); } },
        { "the check at the end of a search", [&] { index.CheckIntact(); } },
    };
    for (const auto &[what, read] : reads) {
        // Each read has its own try, so all three must report the change, not just the first to
        // meet it.
        try {
            read();
            ADD_FAILURE() << what << ": no error";
        } catch (const xmsg &e) {
            EXPECT_EQ(std::string(e.what()), path + ": File changed while it was read") << what;
        }
    }
}

TEST_F(PageTextIndexTest, MissingFileIsAFileErrorNamingThePath)
{
    // The fixture writes a database but no MAG.ptx, so the path is valid and only the file is
    // absent.
    try {
        (void)PageTextIndex::Open(dir.File("MAG.ptx"));
        ADD_FAILURE() << "opened";
    } catch (const xmsg &e) {
        EXPECT_EQ(std::string(e.what()), dir.File("MAG.ptx") + ": No such file or directory in Open");
    }
}

TEST(PageTextIndexPath, SitsBesideTheMasterFile)
{
    EXPECT_EQ(PageTextIndexPath("/db", "RCM.DAT"), "/db/RCM.ptx");
    // Only the last extension is replaced; the earlier dot belongs to the name.
    EXPECT_EQ(PageTextIndexPath("db", "odd.name.dat"), "db/odd.name.ptx");
}
