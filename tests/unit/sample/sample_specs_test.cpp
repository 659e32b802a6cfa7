// The sample catalogue as data: what it must contain for the viewer, the search and the
// other tests to have something to work on, and the page-list texts it writes.

#include "rec.h"
#include "sample_specs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Picks the first title whose discs have the asked shape: exactly one disc with year 0 counts as
// single, and whatever differs from that, a lone disc of a given year included, answers to false.
// The result points into the caller's vector, which must outlive it; null means no title of that
// shape.
const SampleTitle *WithAllYearsDisc(const std::vector<SampleTitle> &titles, bool allYears)
{
    for (const auto &t : titles) {
        // The size is tested before front(), which must not be called on an empty list; a title
        // without discs therefore counts as not single.
        const bool single = t.spec.disks.size() == 1 && t.spec.disks.front().year == 0;
        if (single == allYears)
            return &t;
    }
    return nullptr;
}

TEST(SampleSpecs, HasAYearlyDiscTitleWithThreeFullYearsAndASingleDiscTitle)
{
    const auto titles = BuildSampleSpecs();
    ASSERT_EQ(titles.size(), 2u);
    const SampleTitle *monthly = WithAllYearsDisc(titles, false);
    const SampleTitle *single = WithAllYearsDisc(titles, true);
    ASSERT_NE(monthly, nullptr);
    ASSERT_NE(single, nullptr);

    // A set per year, so that two issues of the same month count once and a size of 12 means
    // twelve different months.
    std::map<int, std::set<int>> months;
    for (const auto &issue : monthly->spec.issues)
        months[issue.year].insert(issue.month);
    int fullYears = 0;
    for (const auto &[year, set] : months)
        fullYears += set.size() == 12 ? 1 : 0;
    EXPECT_GE(fullYears, 3);
    // One disc per year of issues, each named after the title and the year.
    std::set<int> discYears;
    for (const auto &d : monthly->spec.disks) {
        discYears.insert(d.year);
        EXPECT_LE(d.label.size(), 11u);
    }
    for (const auto &[year, set] : months)
        EXPECT_TRUE(discYears.count(year)) << year;
    for (const auto &t : titles)
        for (std::size_t i = 0; i < t.issues.size(); ++i) {
            EXPECT_FALSE(t.issues[i].discLabel.empty());
            // An issue's spec is its own index in the list, which a later test relies on to look
            // up spec.issues[issue.spec].
            EXPECT_EQ(t.issues[i].spec, i);
            const std::size_t pages = t.issues[i].pages.size();
            EXPECT_GE(pages, 17u);
            EXPECT_LE(pages, 40u);
        }
}

TEST(SampleSpecs, IssuesHaveCoverRunsNumberedPagesAndANamedPage)
{
    const auto titles = BuildSampleSpecs();
    bool coverRun = false, namedPage = false;
    for (const auto &t : titles)
        for (const auto &issue : t.spec.issues) {
            // Counted afresh for each issue: the four cover pages may be spread over several C
            // sequences, say two of 2, but they have to belong to one issue that has numbered
            // pages too.
            int cover = 0, numbered = 0;
            for (const auto &s : issue.sequences) {
                if (s.prefix == "C")
                    cover += s.count;
                if (s.prefix.empty())
                    numbered += s.count;
                if (!s.prefix.empty() && s.prefix != "C" && s.count == 1 && s.firstLabelNumber == 0)
                    namedPage = true;
            }
            coverRun = coverRun || (cover == 4 && numbered > 0);
            EXPECT_LE(issue.directory.size(), 25u);
        }
    EXPECT_TRUE(coverRun);
    EXPECT_TRUE(namedPage);
}

TEST(SampleSpecs, RecordsCoverTheCasesTheSearchAndListsMustHandle)
{
    const auto titles = BuildSampleSpecs();
    int noColumn = 0, noTitle = 0, noFirstName = 0, slashCall = 0, jump = 0, coverStart = 0, noAuthor = 0;
    for (const auto &t : titles) {
        std::set<std::string> columnsUsed;
        ASSERT_EQ(t.articles.size(), t.spec.records.size());
        ASSERT_EQ(t.articles.size(), t.articlePages.size());
        for (std::size_t i = 0; i < t.articles.size(); ++i) {
            const RecordSpec &r = t.articles[i];
            // The structured article and the text line stored in the spec have to be the same
            // record, numbered from 1: index 0 holds number 1.
            EXPECT_EQ(t.spec.records[i], r.Line());
            EXPECT_EQ(r.number, static_cast<std::int32_t>(i + 1));
            noColumn += r.column.empty();
            noTitle += r.title.empty();
            noAuthor += r.lastName.empty();
            noFirstName += !r.lastName.empty() && r.firstName.empty();
            slashCall += r.callSign.find('/') != std::string::npos;
            // A comma marks pages that are not one run: "45-48, 52" counts as a jump, a lone end
            // page "48" does not.
            jump += r.pageList.find(',') != std::string::npos;
            coverStart += r.startPage == "C2" || r.startPage == "C3";
            if (!r.column.empty()) {
                columnsUsed.insert(r.column);
                EXPECT_NE(std::find(t.spec.columns.begin(), t.spec.columns.end(), r.column), t.spec.columns.end())
                    << r.column << " is not in the columns section";
            }
        }
        EXPECT_GE(columnsUsed.size(), 3u) << t.spec.shortName;
    }
    EXPECT_GT(noColumn, 0);
    EXPECT_GT(noTitle, 0);
    EXPECT_GT(noAuthor, 0);
    EXPECT_GT(noFirstName, 0);
    EXPECT_GT(slashCall, 0);
    EXPECT_GT(jump, 0);
    EXPECT_GT(coverStart, 0);
}

TEST(SampleSpecs, PagesShowExactlyTheArticlesThatListThem)
{
    // Each article's page labels, as its record gives them, are the pages that draw it, in
    // reading order (which is not always the order of the files: covers may come first).
    for (const auto &t : BuildSampleSpecs()) {
        // One list of labels per article, filled by each block's place in its article, so the
        // order in which issues and pages are visited does not matter.
        std::vector<std::vector<std::string>> drawnOn(t.articles.size());
        for (const auto &issue : t.issues)
            for (const auto &page : issue.pages) {
                EXPECT_EQ(page.kind == SamplePageKind::Article, !page.blocks.empty()) << page.imageFile;
                for (const auto &b : page.blocks) {
                    ASSERT_LT(b.article, t.articles.size());
                    EXPECT_EQ(t.articles[b.article].year, t.spec.issues[issue.spec].year);
                    auto &pages = drawnOn[b.article];
                    // Growing adds empty strings and resizing to the same length keeps the labels
                    // already set, so an empty slot means a page not yet drawn. A slot still empty
                    // at the end makes the comparison with the record's labels fail.
                    pages.resize(static_cast<std::size_t>(b.pagesOfArticle));
                    ASSERT_LT(b.pageOfArticle, b.pagesOfArticle);
                    EXPECT_TRUE(pages[static_cast<std::size_t>(b.pageOfArticle)].empty()) << "drawn twice";
                    pages[static_cast<std::size_t>(b.pageOfArticle)] = page.label;
                }
            }
        for (std::size_t i = 0; i < t.articles.size(); ++i) {
            Rec rec;
            ASSERT_TRUE(rec.Parse(0, t.spec.records[i]));
            EXPECT_EQ(rec.PageLabels(), drawnOn[i]) << t.spec.records[i];
            EXPECT_EQ(t.articlePages[i], drawnOn[i]);
        }
    }
}

TEST(SampleSpecs, IsTheSameOnEveryRun)
{
    const auto a = BuildSampleSpecs();
    const auto b = BuildSampleSpecs();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The master file is built from spec alone; the page seeds live beside it in issues, so
        // they are compared separately.
        EXPECT_EQ(BuildMasterFile(a[i].spec), BuildMasterFile(b[i].spec));
        ASSERT_EQ(a[i].issues.size(), b[i].issues.size());
        for (std::size_t k = 0; k < a[i].issues.size(); ++k)
            for (std::size_t p = 0; p < a[i].issues[k].pages.size(); ++p)
                EXPECT_EQ(a[i].issues[k].pages[p].seed, b[i].issues[k].pages[p].seed);
    }
}

TEST(SampleSpecs, SomePagesAreJpegAndMostAreTiff)
{
    int jpeg = 0, tiff = 0;
    for (const auto &t : BuildSampleSpecs())
        for (const auto &issue : t.issues)
            for (const auto &page : issue.pages)
                (page.jpeg ? jpeg : tiff)++;
    EXPECT_GT(jpeg, 0);
    // Whole-number division: with 419 TIFF pages the limit is 20, so at most 19 JPEG pages pass.
    EXPECT_LT(jpeg, tiff / 20);
}

TEST(SampleSpecs, RecordPageTextsGiveBackTheirLabels)
{
    struct Case {
        std::vector<std::string> labels;
        std::string start, list;
    };
    // A single run is stored as start page plus end page, so 45 to 48 becomes start "45" and list
    // "48". As soon as there is a second piece the list names everything, the start included:
    // "45-48, 52".
    const Case cases[] = {
        { { "48" }, "48", "48" }, // one page repeats itself
        { { "45", "46", "47", "48" }, "45", "48" }, // a run: end page only
        { { "45", "46", "47", "48", "52" }, "45", "45-48, 52" }, // a run and a jump
        { { "C2" }, "C2", "C2" }, // cover page
        { { "28", "C3" }, "28", "28, C3" }, // from the last page onto C3
        { { "C3", "C4" }, "C3", "C4" }, // run of cover pages
        { { "7", "9", "10" }, "7", "7, 9-10" }, // single page before a run
    };
    for (const auto &c : cases) {
        RecordSpec r;
        SetRecordPages(r, c.labels);
        EXPECT_EQ(r.startPage, c.start);
        EXPECT_EQ(r.pageList, c.list);
        // The way back: Rec has to expand start and list into the labels they came from, so that
        // writer and reader agree on the notation.
        Rec rec;
        rec.SetStartPage(r.startPage);
        rec.SetPageList(r.pageList);
        EXPECT_EQ(rec.PageLabels(), c.labels) << c.list;
    }
}

TEST(SampleSpecs, JpegNameReplacesTheTifEnding)
{
    EXPECT_EQ(JpegFileName("RCM/9507001.TIF"), "RCM/9507001.jpg");
    EXPECT_EQ(JpegFileName("HBT/9701001.TIF"), "HBT/9701001.jpg");
}

} // namespace
