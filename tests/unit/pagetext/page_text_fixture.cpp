/*
 * Lays out given text as pages with predictable boxes and confidences, and sets up a database
 * whose w2r.bin is built from given titles. The shared word-root table and stop list are reset
 * before and after each test, and `roots` stays null until a test calls WriteDatabase.
 */
#include "page_text_fixture.h"

#include "stop_file.h"
#include "word_indexer.h"
#include "word_root_table.h"

#include <sstream>

PageText TextPage(PageKey key, const std::string &text, std::int32_t width)
{
    PageText page;
    page.key = key;
    page.width = width;
    page.height = 3300;
    page.source = { 1000 + key.ordinal, 1700000000000000000 + key.ordinal };
    std::istringstream in(text);
    std::string word;
    int i = 0;
    while (in >> word) {
        // Word 9, for example, goes to x 220, y 160 with confidence 99; confidences run from 90 to
        // 99 and repeat.
        page.words.push_back(
            { word, { 100 + (i % 8) * 120, 100 + (i / 8) * 60, 100, 40 }, static_cast<std::uint8_t>(90 + i % 10) });
        ++i;
    }
    return page;
}

void PageTextTest::SetUp()
{
    DatabaseTest::SetUp();
    WordRootTable::Reset();
    StopFile::Instance().Reset();
}

void PageTextTest::TearDown()
{
    roots.reset();
    WordRootTable::Reset();
    StopFile::Instance().Reset();
    DatabaseTest::TearDown();
}

void PageTextTest::WriteDatabase(const std::vector<std::string> &titles)
{
    MasterSpec spec = SmallSpec();
    int number = 100;
    for (const auto &t : titles)
        spec.records.push_back(RecordLine(number++, 1995, 1, "30", "30", t, "", "Jones", "", ""));
    std::vector<MasterSpec> specs { spec };
    const std::string w2r = IndexCatalogues(specs);
    dir.Write("w2r.bin", w2r);
    AddPublication("MAG.DAT", specs.front());
    roots = std::make_unique<PageWordRoots>();
}
