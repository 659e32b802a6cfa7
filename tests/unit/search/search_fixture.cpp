/*
 * Builds record lines, publication specs and root-file bytes, and runs queries over the databases
 * made from them. AddIndexed indexes the specs, writes the root file and then adds each
 * publication enabled, and the pointers it returns are what Titles searches. The word index state
 * is shared by the whole process, so SetUp and TearDown both reset it and no test sees a table
 * loaded by another.
 */
#include "search_fixture.h"

#include "catalogue.h"
#include "word_indexer.h"
#include "words_file.h"

std::string Article(int number, int year, int month, const std::string &title, const std::string &last,
    const std::string &first, const std::string &call, const std::string &column, const std::string &keywords)
{
    return RecordSpec { number, year, month, "1", "2", title, column, last, first, call, keywords }.Line();
}

MasterSpec PublicationSpec(const std::string &shortName, std::vector<std::string> records)
{
    MasterSpec s;
    s.shortName = shortName;
    s.title = shortName + " magazine";
    s.publisher = "VELD Press";
    for (int year = 1990; year <= 1995; ++year)
        s.disks.push_back({ year, shortName + "_" + std::to_string(year) });
    s.columns = { "Antennas", "Technical" };
    s.records = std::move(records);
    return s;
}

std::string RawW2R(std::int32_t keyWidth, std::int32_t valueWidth,
    const std::vector<std::pair<std::string, std::string>> &entries, const std::vector<std::string> &stopLines)
{
    std::string out = "W2R\n";
    AppendInt32(out, 0);
    // The header takes 24 bytes: the four of the first line and five integers of four bytes. One
    // entry of widths 10 and 8 therefore puts the stop list at 24 + 18 = 42.
    const std::int32_t stopAt = 24 + static_cast<std::int32_t>(entries.size()) * (keyWidth + valueWidth);
    AppendInt32(out, stopAt);
    AppendInt32(out, static_cast<std::int32_t>(entries.size()));
    AppendInt32(out, keyWidth);
    AppendInt32(out, valueWidth);
    for (const auto &[key, value] : entries) {
        // A longer key is cut to the width and a shorter one filled with NULs, so entries keep one
        // size and the offset computed above holds.
        std::string k = key.substr(0, static_cast<std::size_t>(keyWidth));
        k.resize(static_cast<std::size_t>(keyWidth), '\0');
        std::string v = value.substr(0, static_cast<std::size_t>(valueWidth));
        v.resize(static_cast<std::size_t>(valueWidth), '\0');
        out += k + v;
    }
    AppendInt32(out, static_cast<std::int32_t>(stopLines.size()));
    for (const auto &line : stopLines)
        out += line + "\n";
    return out;
}

void SearchTest::SetUp()
{
    DatabaseTest::SetUp();
    ResetWordIndexState();
}

void SearchTest::TearDown()
{
    ResetWordIndexState();
    DatabaseTest::TearDown();
}

std::vector<Publication *> SearchTest::AddIndexed(std::vector<MasterSpec> specs)
{
    WriteW2R(IndexCatalogues(specs));
    std::vector<Publication *> pubs;
    for (const auto &spec : specs) {
        Publication &pub = AddPublication(spec.shortName + ".DAT", spec);
        pub.Enabled = true;
        pubs.push_back(&pub);
    }
    return pubs;
}

void SearchTest::WriteW2R(const std::string &bytes)
{
    dir.Write("w2r.bin", bytes);
}

std::vector<std::string> SearchTest::Titles(
    RecSearch &query, const std::vector<Publication *> &pubs, bool onlyPresent, std::int32_t *count)
{
    const std::int32_t n = query.Run(nullptr, &pubs, onlyPresent);
    if (count)
        *count = n;
    std::vector<std::string> titles;
    Rec rec;
    // A result whose publication comes back null is left out, so the list can be shorter than the
    // number put in count.
    for (std::int32_t i = 0; i < query.ResultCount(); ++i)
        if (Publication *pub = query.GetResult(i, rec))
            titles.push_back(pub->ShortName() + ":" + rec.Title());
    return titles;
}
