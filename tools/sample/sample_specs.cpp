/*
 * Builds the catalogue of two invented magazines, with their issues, pages and article records,
 * from fixed random seeds. For each issue a build function makes an IssueBuilder, marks the cover
 * and contents pages, lets Layout give page ordinals to a list of pieces, and turns each placed
 * piece into a record through PieceRecord and AddArticle; Finish then hands the pages to the
 * title. One generator per title runs through all these steps, so adding, removing or reordering a
 * single draw changes everything that title builds afterwards.
 */
#include "sample_specs.h"

#include "part.h"
#include "rec.h"

#include <stdexcept>
#include <utility>

namespace {

// Fixed seeds: every build writes the same archive.
constexpr std::uint64_t kMonthlySeed = 0x52434d1994ULL;
constexpr std::uint64_t kBimonthlySeed = 0x4842541995ULL;

constexpr int kMonthlyFirstYear = 1994;
constexpr int kMonthlyYears = 3;
constexpr int kBimonthlyFirstYear = 1995;
constexpr int kBimonthlyYears = 3;

/// A piece of an issue waiting for its pages: a feature, a column's piece, or several short
/// items that share one page.
struct Piece {
    // Empty for features. Other values must match the strings PieceRecord compares with, or the
    // piece is treated as a column without a fixed writer.
    std::string column;
    int pages = 1;
    int itemsOnPage = 1; // > 1: that many records share a single page
    bool feature = false;
};

// A piece with the pages it received. The ordinals may skip pages, and there may be fewer of them
// than piece.pages.
struct Placed {
    Piece piece;
    std::vector<int> ordinals;
};

// An unknown name gives an author with empty fields instead of an error.
SampleAuthor AuthorNamed(SampleSubject subject, std::string_view lastName)
{
    for (const auto &a : SampleAuthors(subject))
        if (lastName == a.lastName)
            return a;
    return { "", "", "" };
}

/// Collects the pages and articles of one issue and appends them to its title.
class IssueBuilder {
public:
    // The spec joins the title at once, but the pages wait in m_issue until Finish. Finish one
    // builder before making the next for the same title, so that its two issue lists keep the same
    // order.
    IssueBuilder(SampleTitle &title, IssueSpec spec, std::string discLabel, SampleRandom &rnd)
        : m_title(title)
        , m_rnd(rnd)
    {
        // The page names come from the reader's own numbering rules, so the files written
        // are exactly the files the viewer will open.
        Part part(spec.year, spec.month, spec.directory);
        for (const auto &s : spec.sequences)
            part.AppendSequence(s.count, s.firstLabelNumber, s.fileBase, s.prefix);
        // The index the spec gets from the push_back below, so it is read before that call.
        m_issue.spec = title.spec.issues.size();
        m_issue.discLabel = std::move(discLabel);
        for (std::int32_t n = 1; n <= part.PageCount(); ++n) {
            SamplePage page;
            page.ordinal = n;
            page.label = part.PageLabel(n).value_or(std::string());
            page.imageFile = part.ImageFileName(n);
            // A seed of its own keeps a page's drawing independent of the others, but each Fork
            // also advances the shared generator, so a different page count changes later choices.
            page.seed = rnd.Fork();
            m_issue.pages.push_back(std::move(page));
        }
        m_year = spec.year;
        m_month = spec.month;
        title.spec.issues.push_back(std::move(spec));
    }

    // Ordinals count from 1; at() throws for 0 and for numbers past the last page.
    SamplePage &Page(int ordinal) { return m_issue.pages.at(static_cast<std::size_t>(ordinal - 1)); }
    int Ordinal(const std::string &label) const
    {
        for (const auto &page : m_issue.pages)
            if (page.label == label)
                return page.ordinal;
        throw std::logic_error("sample issue has no page " + label);
    }
    int PageCount() const { return static_cast<int>(m_issue.pages.size()); }

    /// Appends an article on the pages `ordinals` (in reading order).
    void AddArticle(RecordSpec record, const std::vector<int> &ordinals)
    {
        // The records, articles and articlePages lists grow together, so one index serves all
        // three; the record number is one higher.
        const std::size_t index = m_title.articles.size();
        std::vector<std::string> labels;
        for (int n : ordinals)
            labels.push_back(Page(n).label);
        record.number = static_cast<std::int32_t>(index + 1);
        record.year = m_year;
        record.month = m_month;
        SetRecordPages(record, labels);
        for (std::size_t i = 0; i < ordinals.size(); ++i) {
            SamplePageBlock block;
            block.article = index;
            block.pageOfArticle = static_cast<int>(i);
            block.pagesOfArticle = static_cast<int>(ordinals.size());
            // Continuation notes depend on ordinals, not labels. With 16 numbered pages in 1996,
            // page 16 is ordinal 20 and C3 is ordinal 3, so the first points on to "C3" and the
            // second back to "16". In 1994 they are ordinals 18 and 19, neighbours, and get no
            // note.
            if (i + 1 < ordinals.size() && ordinals[i + 1] != ordinals[i] + 1)
                block.continuedOn = labels[i + 1];
            if (i > 0 && ordinals[i - 1] != ordinals[i] - 1)
                block.continuedFrom = labels[i - 1];
            SamplePage &page = Page(ordinals[i]);
            // Articles can share a page: each adds its own block, and the page becomes an Article
            // page whatever its kind was.
            page.kind = SamplePageKind::Article;
            page.blocks.push_back(std::move(block));
        }
        m_title.spec.records.push_back(record.Line());
        m_title.articles.push_back(std::move(record));
        m_title.articlePages.push_back(std::move(labels));
    }

    /// Places the pieces from ordinal `first` to `last` in order, leaving some advertisement
    /// pages between them; one long feature jumps over the next piece to finish later.
    std::vector<Placed> Layout(const std::vector<Piece> &pieces, int first, int last)
    {
        // For example, from ordinal 4 a jumping feature of 3 pages takes 4 and 5, a column of 2
        // pages takes 6 and 7, and the feature ends on 8, if no advertisement page falls between.
        std::vector<Placed> placed;
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t jumping = kNone;
        bool jumped = false;
        int cur = first;
        for (std::size_t i = 0; i < pieces.size() && cur <= last; ++i) {
            Piece piece = pieces[i];
            const int room = last - cur + 1;
            // The piece that reaches the end is cut to the room left, and the pieces after it are
            // dropped.
            if (piece.pages > room)
                piece.pages = room;
            const bool jump = !jumped && piece.feature && piece.pages >= 3 && i + 1 < pieces.size() && m_rnd.Chance(70);
            Placed p { piece, {} };
            const int here = jump ? piece.pages - 1 : piece.pages;
            for (int k = 0; k < here; ++k)
                p.ordinals.push_back(cur++);
            placed.push_back(std::move(p));
            // This comes before `jumping` is set below, so a feature cannot finish in the same
            // round it was split. If no page is left, it stays one page short.
            if (jumping != kNone && cur <= last) {
                placed[jumping].ordinals.push_back(cur++);
                jumping = kNone;
            }
            if (jump) {
                // An index is kept because a pointer into `placed` could dangle when the vector
                // grows.
                jumping = placed.size() - 1;
                jumped = true;
            }
            // The draw stands first, so it happens once per piece even when no page is left.
            if (m_rnd.Chance(30) && cur <= last)
                ++cur; // an advertisement page
        }
        if (jumping != kNone && cur <= last)
            placed[jumping].ordinals.push_back(cur++);
        return placed;
    }

    // Looks for pages already marked FrontCover, so set the kinds first. The issue is moved out,
    // which ends the builder's use.
    void Finish(bool jpegCover)
    {
        if (jpegCover)
            for (auto &page : m_issue.pages)
                if (page.kind == SamplePageKind::FrontCover)
                    page.jpeg = true;
        m_title.issues.push_back(std::move(m_issue));
    }

    SampleIssue &Issue() { return m_issue; }

private:
    SampleTitle &m_title;
    SampleRandom &m_rnd;
    SampleIssue m_issue;
    std::int32_t m_year = 0;
    std::int32_t m_month = 0;
};

RecordSpec ByAuthor(const SampleAuthor &a)
{
    RecordSpec r;
    r.lastName = a.lastName;
    r.firstName = a.firstName;
    r.callSign = a.callSign;
    return r;
}

// Features take a random author and leave the column empty. For columns the author is settled
// before the headline is made, and that order is part of the random sequence.
RecordSpec PieceRecord(SampleRandom &rnd, const Piece &piece, SampleSubject subject)
{
    const auto &authors = SampleAuthors(subject);
    RecordSpec r;
    if (piece.feature) {
        r = ByAuthor(authors[static_cast<std::size_t>(rnd.Below(static_cast<int>(authors.size())))]);
        const SampleHeadline h = MakeFeatureHeadline(rnd, subject);
        r.title = h.title;
        r.keywords = h.keywords;
        return r;
    }
    // Regular columns have their own writers; letters and questions come from readers; product
    // notes and calendars are unsigned.
    static const std::pair<std::string_view, std::string_view> columnists[] = {
        { "Editorial", "Marsh" },
        { "Antennas", "Harlan" },
        { "Technical Topics", "Lindqvist" },
        { "QRP Corner", "Abernathy" },
        { "Beginner's Bench", "Foster" },
        { "Propagation Forecast", "Sutherland" },
        { "Workbench Notes", "Ferris" },
        { "Test Equipment", "Prentice" },
    };
    bool signedPiece = true;
    if (piece.column == "New Products" || piece.column == "Parts Bin" || piece.column == "Hamfest Calendar")
        signedPiece = false;
    bool found = false;
    for (const auto &[column, last] : columnists)
        if (piece.column == column) {
            r = ByAuthor(AuthorNamed(subject, last));
            found = true;
        }
    // Columns such as Letters and Q&A are not in the table but are signed, so they draw a random
    // author.
    if (!found && signedPiece)
        r = ByAuthor(authors[static_cast<std::size_t>(rnd.Below(static_cast<int>(authors.size())))]);
    const SampleHeadline h = MakeColumnHeadline(rnd, piece.column, subject);
    r.title = h.title;
    r.keywords = h.keywords;
    r.column = piece.column;
    return r;
}

void AddPlaced(IssueBuilder &b, SampleRandom &rnd, const std::vector<Placed> &placed, SampleSubject subject)
{
    for (const auto &p : placed) {
        // front() below needs at least one page.
        if (p.ordinals.empty())
            continue;
        if (p.piece.itemsOnPage > 1) {
            // Each item becomes a record of its own on the same page, so a piece with 3 items adds
            // 3 blocks there.
            for (int k = 0; k < p.piece.itemsOnPage; ++k)
                b.AddArticle(PieceRecord(rnd, p.piece, subject), { p.ordinals.front() });
        } else {
            b.AddArticle(PieceRecord(rnd, p.piece, subject), p.ordinals);
        }
    }
}

std::vector<Piece> MonthlyPieces(SampleRandom &rnd)
{
    std::vector<Piece> features;
    const int featureCount = rnd.Between(3, 5);
    for (int i = 0; i < featureCount; ++i)
        features.push_back({ "", rnd.Between(2, 4), 1, true });
    std::vector<Piece> columns;
    if (rnd.Chance(85))
        columns.push_back({ "Antennas", 2, 1, false });
    if (rnd.Chance(80))
        columns.push_back({ "Technical Topics", 2, 1, false });
    if (rnd.Chance(75))
        columns.push_back({ "Beginner's Bench", rnd.Between(1, 2), 1, false });
    if (rnd.Chance(75))
        columns.push_back({ "QRP Corner", 1, 1, false });
    std::vector<Piece> pieces;
    pieces.push_back({ "Letters", 1, 2, false });
    // Features and columns alternate until both lists run out: 3 features and 2 columns give
    // feature, column, feature, column, feature.
    for (std::size_t i = 0; i < std::max(features.size(), columns.size()); ++i) {
        if (i < features.size())
            pieces.push_back(features[i]);
        if (i < columns.size())
            pieces.push_back(columns[i]);
    }
    pieces.push_back({ "New Products", 1, rnd.Between(2, 3), false });
    if (rnd.Chance(80))
        pieces.push_back({ "Propagation Forecast", 1, 1, false });
    return pieces;
}

SampleTitle BuildMonthly()
{
    SampleRandom rnd(kMonthlySeed);
    SampleTitle t;
    t.fileName = "RCM.DAT";
    t.subject = SampleSubject::Radio;
    t.spec.shortName = "RCM";
    t.spec.title = "Radio & Circuit Monthly";
    t.spec.publisher = "Marlow Publishing Co.";
    t.spec.columns = { "Editorial", "Letters", "Antennas", "Technical Topics", "Beginner's Bench", "QRP Corner",
        "New Products", "Propagation Forecast", "Hamfest Calendar" };
    for (int y = 0; y < kMonthlyYears; ++y) {
        const int year = kMonthlyFirstYear + y;
        const std::string label = "RCM_" + std::to_string(year);
        t.spec.disks.push_back({ year, label });
        for (int month = 1; month <= 12; ++month) {
            static const int sizes[] = { 16, 20, 24 };
            const int numbered = rnd.Pick(sizes);
            // Until 1995 the pages lie in print order: C1-C2, the numbered pages, then C3-C4 (the
            // last run continues the file numbers). From 1996 the four cover pages come first.
            IssueSpec spec { year, month, "RCM", { { 2, 1, 0, "C" }, { numbered, 1, 0, "" }, { 2, 3, 0, "C" } } };
            if (year >= kMonthlyFirstYear + 2)
                spec.sequences = { { 4, 1, 0, "C" }, { numbered, 1, 0, "" } };
            IssueBuilder b(t, std::move(spec), label, rnd);
            // Ordinals are looked up by label because the two page orders differ; a label that is
            // absent throws.
            const int c2 = b.Ordinal("C2"), page1 = b.Ordinal("1"), pageN = b.Ordinal(std::to_string(numbered)),
                      c3 = b.Ordinal("C3");
            b.Page(1).kind = SamplePageKind::FrontCover;
            b.Page(page1).kind = SamplePageKind::Contents;
            if (rnd.Chance(75))
                b.AddArticle(PieceRecord(rnd, { "Editorial", 1, 1, false }, t.subject), { c2 });
            // The contents page and the last numbered page stay out of the layout; the latter is
            // kept for the short feature below.
            AddPlaced(b, rnd, b.Layout(MonthlyPieces(rnd), page1 + 1, pageN - 1), t.subject);
            if (rnd.Chance(50)) {
                // A short feature that starts on the last numbered page and ends on C3.
                b.AddArticle(PieceRecord(rnd, { "", 2, 1, true }, t.subject), { pageN, c3 });
            } else if (rnd.Chance(80)) {
                b.AddArticle(PieceRecord(rnd, { "Hamfest Calendar", 1, 1, false }, t.subject), { c3 });
            }
            // A few covers are photographs, stored as grayscale JPEG.
            b.Finish(year == kMonthlyFirstYear + 1 && (month == 7 || month == 12));
        }
    }
    return t;
}

SampleTitle BuildBimonthly()
{
    SampleRandom rnd(kBimonthlySeed);
    SampleTitle t;
    t.fileName = "HBT.DAT";
    t.subject = SampleSubject::Electronics;
    t.spec.shortName = "HBT";
    t.spec.title = "Homebrew Technician";
    t.spec.publisher = "Lakeside Technical Media";
    t.spec.columns = { "Workbench Notes", "Test Equipment", "Parts Bin", "Reader Projects", "Q&A" };
    t.spec.disks.push_back({ 0, "HBT_ARCHIVE" });
    for (int y = 0; y < kBimonthlyYears; ++y) {
        const int year = kBimonthlyFirstYear + y;
        int volumePage = 1; // pages are numbered through the volume (one year)
        for (int month = 1; month <= 11; month += 2) {
            static const int sizes[] = { 16, 20 };
            const int numbered = rnd.Pick(sizes);
            // A named front page "Cover", then pages numbered on from the previous issue.
            IssueSpec spec { year, month, "HBT", { { 1, 0, 0, "Cover" }, { numbered, volumePage, 0, "" } } };
            // Added after the spec has taken its start number: a first issue of 16 pages is
            // numbered 1 to 16, and the next starts at 17.
            volumePage += numbered;
            IssueBuilder b(t, std::move(spec), "HBT_ARCHIVE", rnd);
            b.Page(1).kind = SamplePageKind::FrontCover;
            b.Page(2).kind = SamplePageKind::Contents;
            std::vector<Piece> pieces;
            pieces.push_back({ "Workbench Notes", 1, 1, false });
            const int featureCount = rnd.Between(3, 4);
            for (int i = 0; i < featureCount; ++i) {
                pieces.push_back({ "", rnd.Between(2, 4), 1, true });
                if (i == 0)
                    pieces.push_back({ "Test Equipment", 2, 1, false });
                if (i == 1 && rnd.Chance(70))
                    pieces.push_back({ "Reader Projects", rnd.Between(1, 2), 1, false });
            }
            pieces.push_back({ "Parts Bin", 1, 2, false });
            pieces.push_back({ "Q&A", 1, rnd.Chance(50) ? 2 : 1, false });
            // Ordinals 1 and 2 are the cover and the contents, and the last page is left without
            // an article.
            AddPlaced(b, rnd, b.Layout(pieces, 3, b.PageCount() - 1), t.subject);
            // All covers of the last year are stored as JPEG.
            b.Finish(y == kBimonthlyYears - 1);
        }
    }
    return t;
}

struct LabelParts {
    std::string prefix;
    std::int32_t number = 0;
};

// Splits a label such as "C3" into prefix and number, so that SetRecordPages can tell whether two
// labels follow each other.
LabelParts Split(const std::string &label)
{
    LabelParts p;
    p.number = Rec::SplitPageLabel(label, &p.prefix);
    return p;
}

} // namespace

// Each title has its own generator, so changing one leaves the other as it was.
std::vector<SampleTitle> BuildSampleSpecs()
{
    std::vector<SampleTitle> titles;
    titles.push_back(BuildMonthly());
    titles.push_back(BuildBimonthly());
    return titles;
}

// The match is case-sensitive: "A.TIF" becomes "A.jpg", but "a.tif" becomes "a.tif.jpg".
std::string JpegFileName(const std::string &imageFile)
{
    if (imageFile.size() >= 3 && imageFile.compare(imageFile.size() - 3, 3, "TIF") == 0)
        return imageFile.substr(0, imageFile.size() - 3) + "jpg";
    return imageFile + ".jpg";
}

// Works on labels alone: 4, 5, 8 gives "4-5, 8", and 16, C3 gives "16, C3" even where those pages
// lie side by side. No labels leave both fields empty.
void SetRecordPages(RecordSpec &record, const std::vector<std::string> &labels)
{
    record.startPage = labels.empty() ? std::string() : labels.front();
    // Runs of consecutive numbers with one prefix become "a-b"; runs are joined by ", ".
    std::vector<std::pair<std::string, std::string>> runs;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!runs.empty() && i > 0) {
            const LabelParts prev = Split(labels[i - 1]);
            const LabelParts cur = Split(labels[i]);
            // Numbers must be above zero, so labels that yield no positive number each form a run
            // of their own.
            if (cur.number > 0 && prev.number > 0 && cur.prefix == prev.prefix && cur.number == prev.number + 1) {
                runs.back().second = labels[i];
                continue;
            }
        }
        runs.emplace_back(labels[i], labels[i]);
    }
    // A single run stores just its last label, not a range: 4, 5, 6 gives startPage "4" and
    // pageList "6". Code that reads pageList has to handle both forms.
    if (runs.size() <= 1) {
        record.pageList = runs.empty() ? std::string() : runs.front().second;
        return;
    }
    std::string list;
    for (const auto &[from, to] : runs) {
        if (!list.empty())
            list += ", ";
        list += from == to ? from : from + "-" + to;
    }
    record.pageList = list;
}
