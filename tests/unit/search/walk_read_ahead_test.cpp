// The read-ahead of a cold search walks the sections of a master file on its own: over a
// damaged file it must stop quietly (the walk reports the damage), never read outside the file.
// Run under ASan, an out-of-range read fails the test.

#include "record_view.h"
#include "search_fixture.h"
#include "text_line.h"
#include "walk_read_ahead.h"
#include "word_indexer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class WalkReadAheadTest : public SearchTest { };

void Put(std::string &bytes, std::int64_t at, std::int32_t value)
{
    std::string le;
    AppendInt32(le, value);
    bytes.replace(static_cast<std::size_t>(at), 4, le);
}

TEST_F(WalkReadAheadTest, DamagedSectionsEndTheReadAheadWithoutReadingOutsideTheFile)
{
    std::vector<std::string> records;
    for (int i = 1; i <= 50; ++i)
        records.push_back(Article(i, 1990 + i % 6, 1 + i % 12, "Yagi note " + std::to_string(i), "Smith", "Jo",
            "W1AB" + std::string(1, static_cast<char>('A' + i % 26))));
    std::vector<MasterSpec> specs { PublicationSpec("MAG", records) };
    IndexCatalogues(specs); // fills the word sections
    MasterLayout layout;
    const std::string good = BuildMasterFile(specs[0], &layout);
    const auto size = static_cast<std::int32_t>(good.size());

    ReadAheadKey word;
    word.roots = { "YAGI", "NOTE" };
    ReadAheadKey call;
    call.kind = IndexKind::CallSign;
    call.compare = [](const RecordView &rec) { return CompareNoCase(rec.callSign, "W1ABC"); };
    call.past = [](const RecordView &rec) { return CompareNoCase(rec.callSign, "W1ABC") > 0; };

    struct Damage {
        const char *name;
        std::function<void(std::string &)> apply;
    };
    const Damage damages[] = {
        { "none", [](std::string &) {} },
        { "frequency section past the end", [&](std::string &b) { Put(b, layout.frequency, size); } },
        { "frequency count past the end", [&](std::string &b) { Put(b, layout.frequency, 0x7fffffff); } },
        { "word width negative", [&](std::string &b) { Put(b, layout.wordIndex + 4, -5); } },
        { "word index count past the end", [&](std::string &b) { Put(b, layout.wordIndex, 0x7fffffff); } },
        { "word entry offsets outside the records",
            [&](std::string &b) {
                for (std::int64_t at = layout.wordIndex + 8; at + 4 <= size; at += 4)
                    Put(b, at, -1000);
            } },
        { "call-sign index count past the end", [&](std::string &b) { Put(b, layout.callSignIndex, 0x7fffffff); } },
        { "call-sign entries outside the file",
            [&](std::string &b) {
                for (std::int64_t at = layout.callSignIndex + 4; at < layout.dateIndex; at += 4)
                    Put(b, at, size + 100);
            } },
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        std::string bytes = good;
        d.apply(bytes);
        MasterFile master("MAG.DAT");
        master.SetMemoryContents(bytes);
        try {
            master.Open();
        } catch (const std::exception &) {
            continue; // a header the walk never gets past
        }
        WalkReadAhead::ReadAhead(master, word);
        WalkReadAhead::ReadAhead(master, call);
        EXPECT_TRUE(WalkReadAhead::InMemory(master, IndexKind::Word)); // bytes in memory: nothing to read
    }
}

} // namespace
