// A recognition run's pages survive the run being killed: the journal keeps what was
// finished, a record cut short is ignored, and the next run folds the journal into the index
// without losing or doubling a page; a page is recognised again only when its file changed.

#include "page_text_fixture.h"
#include "page_text_index.h"
#include "page_text_journal.h"
#include "page_text_store.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class PageTextStoreTest : public PageTextTest {
protected:
    void SetUp() override
    {
        PageTextTest::SetUp();
        WriteDatabase({ "Coax Baluns" });
        path = dir.File("MAG.ptx");
    }
    std::string path;
};

std::string Slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(PageTextStoreTest, JournalReadStopsAtARecordCutShortOrDamaged)
{
    const StoredPage a = StorePage(TextPage({ 1995, 1, 1 }, "alpha beta"));
    const StoredPage b = StorePage(TextPage({ 1995, 1, 2 }, "gamma"));
    const std::string ra = JournalRecord(a);
    const std::string rb = JournalRecord(b);

    std::size_t ignored = 0;
    EXPECT_EQ(ReadJournal(ra + rb, &ignored).size(), 2u);
    EXPECT_EQ(ignored, 0u);

    const std::string cut = ra + rb.substr(0, rb.size() - 1);
    const auto pages = ReadJournal(cut, &ignored);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].key, a.key);
    EXPECT_EQ(pages[0].block, a.block);
    EXPECT_EQ(ignored, rb.size() - 1);

    std::string flipped = ra + rb;
    flipped[ra.size() + 20] ^= 1; // inside b's payload: its checksum fails
    EXPECT_EQ(ReadJournal(flipped).size(), 1u);
    EXPECT_TRUE(ReadJournal(std::string(5, 'x')).empty());
}

TEST_F(PageTextStoreTest, KilledRunResumesWithNothingLostOrDoubled)
{
    const PageText a = TextPage({ 1995, 1, 1 }, "coax feed");
    const PageText b = TextPage({ 1995, 1, 2 }, "balun core");
    {
        PageTextStore run(path, *roots);
        run.Add(a);
        run.Add(b);
        // No Commit: the process dies here, in the middle of writing a third page.
    }
    {
        std::ofstream journal(PageTextStore::JournalPath(path), std::ios::binary | std::ios::app);
        const std::string third = JournalRecord(StorePage(TextPage({ 1995, 1, 3 }, "torn page")));
        journal << third.substr(0, third.size() / 2);
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    PageTextStore resumed(path, *roots);
    EXPECT_EQ(resumed.Recovered(), 2u);
    EXPECT_EQ(resumed.PageCount(), 2u);
    // Folded in at once: the index holds both pages and the journal is gone.
    EXPECT_FALSE(std::filesystem::exists(PageTextStore::JournalPath(path)));
    EXPECT_EQ(PageTextIndex::Open(path).PageCount(), 2u);

    EXPECT_FALSE(resumed.NeedsRecognition(a.key, a.source));
    EXPECT_TRUE(resumed.NeedsRecognition(a.key, { a.source.fileSize + 1, a.source.modified }));
    EXPECT_TRUE(resumed.NeedsRecognition(a.key, { a.source.fileSize, a.source.modified + 1 }));
    EXPECT_TRUE(resumed.NeedsRecognition({ 1995, 1, 3 }, a.source));

    // The torn page is recognised again, and a changed page replaces its old text.
    resumed.Add(TextPage({ 1995, 1, 3 }, "whole page"));
    resumed.Add(TextPage({ 1995, 1, 1 }, "coax again"));
    resumed.Commit();
    const PageTextIndex index = PageTextIndex::Open(path);
    ASSERT_EQ(index.PageCount(), 3u);
    EXPECT_EQ(index.Words(0)[1].text, "again");
    EXPECT_EQ(index.Postings("COAX"), (std::vector<Posting> { { 0, 1 } }));
    EXPECT_FALSE(std::filesystem::exists(PageTextStore::JournalPath(path)));

    PageTextStore again(path, *roots);
    EXPECT_EQ(again.Recovered(), 0u);
    EXPECT_EQ(again.PageCount(), 3u);
}

TEST_F(PageTextStoreTest, KillAfterTheIndexWasRenamedDoesNotDoubleJournaledPages)
{
    {
        PageTextStore run(path, *roots);
        run.Add(TextPage({ 1995, 1, 1 }, "coax"));
        run.Commit();
    }
    // As if killed between renaming the new index and removing the journal.
    const std::string record = JournalRecord(StorePage(TextPage({ 1995, 1, 1 }, "coax")));
    std::ofstream(PageTextStore::JournalPath(path), std::ios::binary) << record;
    PageTextStore resumed(path, *roots);
    EXPECT_EQ(resumed.PageCount(), 1u);
    EXPECT_EQ(PageTextIndex::Open(path).Postings("COAX"), (std::vector<Posting> { { 0, 1 } }));
}

TEST_F(PageTextStoreTest, DamagedIndexIsNotOverwritten)
{
    dir.Write("MAG.ptx", "SCRIBPTX but nothing else");
    EXPECT_THROW(PageTextStore store(path, *roots), dbxmsg);
    EXPECT_EQ(Slurp(path), "SCRIBPTX but nothing else");
}
