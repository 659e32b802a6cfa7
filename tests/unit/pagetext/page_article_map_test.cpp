// The article of a page comes from the records' page lists: runs, lists with jumps, named
// pages, and the first stored record where articles share a page.

#include "db_fixture.h"
#include "index_file.h"
#include "page_article_map.h"
#include "rec.h"

#include <gtest/gtest.h>

namespace {

class PageArticleMapTest : public DatabaseTest {
protected:
    std::string TitleAt(Publication &pub, const PageKey &key)
    {
        const auto offset = PageArticleMap(pub).ArticleAt(key);
        if (!offset)
            return "(none)";
        Rec rec;
        EXPECT_TRUE(ReadRecordAt(pub.Master(), *offset, rec));
        return rec.Title();
    }
};

} // namespace

TEST_F(PageArticleMapTest, PagesMapToTheArticlesWhosePageListsHoldThem)
{
    MasterSpec spec = SmallSpec();
    // A later record on a page of an earlier one: the page stays with the earlier.
    spec.records.push_back(RecordLine(5, 1995, 1, "14", "14", "Short note", "", "Lee", "", ""));
    Publication &pub = AddPublication("MAG.DAT", spec);
    // Issue 1995/1 is C1-C4, then pages 1-40 from ordinal 5; 1995/2 is Cover, then 1-30.
    struct Row {
        PageKey key;
        const char *title;
    };
    const Row rows[] = {
        { { 1995, 1, 16 }, "Grounding basics" }, // page 12, the start
        { { 1995, 1, 18 }, "Grounding basics" }, // 14, the end of the run 12-14, shared
        { { 1995, 1, 19 }, "(none)" }, // 15: the list jumps from 14 to 20
        { { 1995, 1, 24 }, "Grounding basics" }, // 20
        { { 1995, 2, 1 }, "On the cover" }, // the named page Cover, a start page without digits
        { { 1994, 12, 2 }, "(none)" }, // C2 of an issue without cover pages
        { { 1995, 1, 44 }, "(none)" }, // page 40: the Yagi's 45-48 are beyond the issue
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.key.year) + "/" + std::to_string(row.key.month) + " ordinal "
            + std::to_string(row.key.ordinal));
        EXPECT_EQ(TitleAt(pub, row.key), row.title);
    }
}
