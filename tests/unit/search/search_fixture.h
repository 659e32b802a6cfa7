#pragma once
// Databases for search tests: master files and w2r.bin made by the writer and the indexer,
// with the program-wide word index state reset around each test.

#include "db_fixture.h"
#include "rec_search.h"

#include <string>
#include <utility>
#include <vector>

/// A record line from the fields that matter to searching.
std::string Article(int number, int year, int month, const std::string &title, const std::string &last = "",
    const std::string &first = "", const std::string &call = "", const std::string &column = "",
    const std::string &keywords = "");

/// A publication spec with discs for 1990-1995 and the given records.
MasterSpec PublicationSpec(const std::string &shortName, std::vector<std::string> records);

/// w2r.bin bytes with any key width, value width and entries (written as given, unsorted if
/// so given), for damaged-file tests.
std::string RawW2R(std::int32_t keyWidth, std::int32_t valueWidth,
    const std::vector<std::pair<std::string, std::string>> &entries, const std::vector<std::string> &stopLines);

/// Records every Found call; answers `goOn` to each.
class CountingProgress : public RecSearchProgress {
public:
    CountingProgress(std::int32_t interval, bool goOn)
        : RecSearchProgress(interval)
        , m_goOn(goOn)
    {
    }
    bool Found(std::int32_t count) override
    {
        counts.push_back(count);
        return m_goOn;
    }
    std::vector<std::int32_t> counts;

private:
    bool m_goOn;
};

class SearchTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Indexes the specs with the writer's indexer (default stop list), writes them and
    /// w2r.bin, and adds them to the catalogue, enabled.
    std::vector<Publication *> AddIndexed(std::vector<MasterSpec> specs);
    /// Writes w2r.bin as given.
    void WriteW2R(const std::string &bytes);

    /// Runs a query over `pubs` and returns the titles of the results in result order.
    static std::vector<std::string> Titles(RecSearch &query, const std::vector<Publication *> &pubs,
        bool onlyPresent = false, std::int32_t *count = nullptr);
};
