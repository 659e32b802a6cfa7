// The sample database written to disk and read back by the viewer's own readers: records
// through every key index, issues with their page numbering and image names, discs, columns,
// the catalogue texts in db-src, and the machine settings.

#include "catalogue.h"
#include "catalogue_text.h"
#include "rec.h"
#include "sample_archive.h"
#include "sample_machine_config.h"
#include "sample_temp_dir.h"
#include "text_line.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

// Writes the generated titles to a temporary database, opens it through the Catalogue and compares
// what the readers return with the data it was written from. m_titles is the expected side in each
// fixture test, and Pub() finds the opened publication that belongs to one of its titles. The
// Catalogue is a single shared instance, so it is cleared before the database is opened and again
// after each test. The tests of the machine settings at the end use neither the fixture nor the
// Catalogue.
class SampleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        Catalogue::Instance().Clear();
        m_titles = BuildSampleSpecs();
        WriteSampleDatabase(m_titles, m_dir.Path("db"), m_dir.Path("db-src"));
        ASSERT_EQ(OpenCatalogue(m_dir.Path("db")), m_titles.size());
    }
    void TearDown() override { Catalogue::Instance().Clear(); }

    Publication &Pub(const SampleTitle &t)
    {
        Publication *pub = Catalogue::Instance().FindByShortName(t.spec.shortName);
        EXPECT_NE(pub, nullptr) << t.spec.shortName;
        return *pub;
    }

    SampleTempDir m_dir;
    std::vector<SampleTitle> m_titles;
};

// Compares all eleven fields of a record. The call sign is expected in upper case whatever its
// case in the spec; the other texts must come back unchanged.
void ExpectSameRecord(const RecordSpec &want, const Rec &got)
{
    EXPECT_EQ(got.Number(), want.number);
    EXPECT_EQ(got.Year(), want.year);
    EXPECT_EQ(got.Month(), want.month);
    EXPECT_EQ(got.StartPageText(), want.startPage);
    EXPECT_EQ(got.PageListText(), want.pageList);
    EXPECT_EQ(got.Title(), want.title);
    EXPECT_EQ(got.Column(), want.column);
    EXPECT_EQ(got.LastName(), want.lastName);
    EXPECT_EQ(got.FirstName(), want.firstName);
    EXPECT_EQ(got.CallSign(), ToUpperAscii(want.callSign));
    EXPECT_EQ(got.Keywords(), want.keywords);
}

TEST_F(SampleDatabase, EveryRecordReadsBackThroughEachKeyIndexInKeyOrder)
{
    using Less = std::function<int(const Rec &, const Rec &)>;
    // In spite of the alias name, these functions return a negative, zero or positive number, not
    // a truth value. Each one repeats the key order of one index.
    const Less author = [](const Rec &a, const Rec &b) {
        const int c = CompareNoCase(a.LastName(), b.LastName());
        return c != 0 ? c : CompareNoCase(a.FirstName(), b.FirstName());
    };
    const Less callSign = [](const Rec &a, const Rec &b) { return CompareNoCase(a.CallSign(), b.CallSign()); };
    const Less date = [](const Rec &a, const Rec &b) {
        return a.Year() != b.Year() ? (a.Year() < b.Year() ? -1 : 1) : a.Month() - b.Month();
    };
    for (const auto &t : m_titles) {
        Publication &pub = Pub(t);
        EXPECT_EQ(pub.Title(), t.spec.title);
        EXPECT_EQ(pub.Publisher(), t.spec.publisher);
        const std::pair<IndexFile *, const Less *> indexes[]
            = { { &pub.AuthorIndex(), &author }, { &pub.CallSignIndex(), &callSign }, { &pub.DateIndex(), &date } };
        for (const auto &[index, order] : indexes) {
            SCOPED_TRACE(t.spec.shortName + " index " + std::to_string(static_cast<int>(index->Kind())));
            ASSERT_EQ(index->Count(), static_cast<std::int32_t>(t.articles.size()));
            std::vector<int> seen(t.articles.size(), 0);
            Rec previous;
            for (std::int32_t i = 0; i < index->Count(); ++i) {
                Rec rec;
                ASSERT_TRUE(index->ReadRecord(i, rec));
                // Record numbers run from 1 to the number of articles. Both limits are asserted
                // before the number is used as a subscript, where record n belongs to articles[n -
                // 1].
                ASSERT_GE(rec.Number(), 1);
                ASSERT_LE(rec.Number(), static_cast<std::int32_t>(t.articles.size()));
                const auto k = static_cast<std::size_t>(rec.Number() - 1);
                ++seen[k];
                ExpectSameRecord(t.articles[k], rec);
                EXPECT_EQ(rec.PageLabels(), t.articlePages[k]);
                if (i > 0) {
                    // Equal keys may follow each other, so 0 is accepted; only a step backwards is
                    // an error.
                    EXPECT_LE((*order)(previous, rec), 0) << "entry " << i << " out of order";
                }
                previous = rec;
            }
            // Every slot must hold exactly 1, so an article that an index lists twice in place of
            // another is caught even though the count is right.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()));
        }
    }
}

TEST_F(SampleDatabase, IssuesNumberTheirPagesAndNameTheirImagesAsTheGeneratorDrewThem)
{
    for (const auto &t : m_titles) {
        Publication &pub = Pub(t);
        ASSERT_EQ(pub.Parts().size(), t.issues.size());
        for (const auto &issue : t.issues) {
            // issue.spec is a position in the issue list of the title's spec, which holds the year
            // and month.
            const IssueSpec &spec = t.spec.issues[issue.spec];
            SCOPED_TRACE(t.spec.shortName + " " + std::to_string(spec.year) + "-" + std::to_string(spec.month));
            const Part *part = pub.FindPart(spec.year, spec.month);
            ASSERT_NE(part, nullptr);
            ASSERT_EQ(part->PageCount(), static_cast<std::int32_t>(issue.pages.size()));
            for (const auto &page : issue.pages) {
                EXPECT_EQ(part->ImageFileName(page.ordinal), page.imageFile);
                EXPECT_EQ(part->PageLabel(page.ordinal).value_or("<none>"), page.label);
                // Looks the label up in the other direction. This also shows that no label repeats
                // within an issue, as one of two equal labels would come back with the wrong
                // ordinal.
                EXPECT_EQ(part->OrdinalOfLabel(page.label), page.ordinal);
            }
            EXPECT_EQ(pub.DiskLabel(spec.year).value_or("<none>"), issue.discLabel);
        }
        // The way the viewer finds an article's first page: its issue, then its start label.
        for (std::size_t i = 0; i < t.articles.size(); ++i) {
            const RecordSpec &r = t.articles[i];
            const Part *part = pub.FindPart(r.year, r.month);
            ASSERT_NE(part, nullptr);
            // Page ordinals start at 1, so a smaller result would not be a page of the issue.
            EXPECT_GE(part->OrdinalOfLabel(r.startPage), 1) << r.Line();
        }
    }
}

TEST_F(SampleDatabase, YearlyDiscsAndTheSingleDiscAnswerForTheirYears)
{
    for (const auto &t : m_titles) {
        Publication &pub = Pub(t);
        // A single disc with year 0 serves all years, so it must answer for a year that no disc
        // names.
        if (t.spec.disks.size() == 1 && t.spec.disks[0].year == 0) {
            // One disc for every year, the past and the future alike.
            EXPECT_EQ(pub.DiskLabel(0).value_or(""), t.spec.disks[0].label);
            EXPECT_EQ(pub.DiskLabel(1950).value_or(""), t.spec.disks[0].label);
        } else {
            // The starting values lie outside the range of real years, so the first disc replaces
            // both. The years just before the first disc and just after the last must then have no
            // label.
            int first = 9999, last = 0;
            for (const auto &d : t.spec.disks) {
                // The label is made of the short name and the year: a title MAG would have
                // MAG_1995 for 1995.
                EXPECT_EQ(pub.DiskLabel(d.year).value_or(""), t.spec.shortName + "_" + std::to_string(d.year));
                first = std::min(first, d.year);
                last = std::max(last, d.year);
            }
            EXPECT_FALSE(pub.DiskLabel(first - 1).has_value());
            EXPECT_FALSE(pub.DiskLabel(last + 1).has_value());
        }
    }
}

TEST_F(SampleDatabase, ColumnTableListsEachTitlesColumnsInOrder)
{
    std::vector<std::pair<std::string, std::string>> want, got;
    for (const auto &t : m_titles)
        for (const auto &c : t.spec.columns)
            want.emplace_back(t.spec.shortName, c);
    Publication *pub = nullptr;
    // The walk keeps its place in pub, which names the owner of the column just returned, so the
    // same pointer has to go into every call. A null column ends it.
    for (const std::string *c = Catalogue::Instance().FirstColumn(&pub); c; c = Catalogue::Instance().NextColumn(&pub))
        got.emplace_back(pub->ShortName(), *c);
    // The catalogue is in file-name order, which need not be the order of BuildSampleSpecs.
    std::sort(want.begin(), want.end());
    // Sorting keeps duplicates, so a column that is missing or listed twice still makes the two
    // lists differ.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

TEST_F(SampleDatabase, CatalogueTextsRebuildTheSameMasterFiles)
{
    for (const auto &t : m_titles) {
        // Binary mode keeps the line ends as they were written, here and for the master file
        // below.
        std::ifstream in(m_dir.Path("db-src/" + t.spec.shortName + ".cat"), std::ios::binary);
        ASSERT_TRUE(in) << t.spec.shortName;
        std::ostringstream text;
        text << in.rdbuf();
        std::string fileName;
        // The catalogue text holds no word sections: mkdb makes them with the indexer.
        std::vector<MasterSpec> parsed = { ParseCatalogueText(text.str(), t.spec.shortName + ".cat", &fileName) };
        // Has to run before BuildMasterFile, since it adds the word sections to parsed[0] in place
        // and the file on disk contains them.
        IndexCatalogues(parsed);
        EXPECT_EQ(fileName, t.fileName);
        std::ifstream master(m_dir.Path("db/" + t.fileName), std::ios::binary);
        std::ostringstream bytes;
        bytes << master.rdbuf();
        // The rebuilt file exists only in memory and must equal the one on disk byte for byte.
        EXPECT_EQ(BuildMasterFile(parsed[0]), bytes.str());
    }
}

TEST(SampleMachineConfig, MarksEveryDiscOwnedAndKeepsOtherValues)
{
    SampleTempDir dir;
    const std::string path = dir.Path("machine.ini");
    {
        // This object lives in a scope of its own because QSettings writes pending values when it
        // is destroyed. The CD value is thus in the file before WriteMachineConfig opens it.
        QSettings before(QString::fromStdString(path), QSettings::IniFormat);
        before.setValue(QStringLiteral("CD"), QStringLiteral("/media/cdrom/"));
    }
    const auto titles = BuildSampleSpecs();
    WriteMachineConfig(dir.Path(), titles);
    QSettings s(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("AutoCD")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("CD")).toString(), QStringLiteral("/media/cdrom/"));
    int discs = 0;
    for (const auto &t : titles)
        for (const auto &d : t.spec.disks) {
            // Each disc has its own key, grouped under the short name of its title.
            EXPECT_EQ(s.value(QString::fromStdString(t.spec.shortName + "/Disks/" + d.label)).toInt(), 1) << d.label;
            ++discs;
        }
    // Keeps the loops from passing without having checked a disc.
    EXPECT_GE(discs, 4);
}

TEST(SampleMachineConfig, UnwritableFileIsAnError)
{
    SampleTempDir dir;
    // The temporary stream closes the file at the end of the statement. The path then names a
    // plain file where a directory is needed, so machine.ini cannot be created below it.
    std::ofstream(dir.Path("plain-file")) << "not a directory";
    EXPECT_THROW(WriteMachineConfig(dir.Path("plain-file"), BuildSampleSpecs()), xmsg);
}

} // namespace
