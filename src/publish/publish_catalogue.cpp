/*
 * Turns a catalogue's publication into the site model and the lists beside it. The parts are
 * filtered, sorted and cut to one issue a month; the date index's records are then dealt out to
 * those issues through a map from year and month. site.issues, files and records grow together and
 * share their indexes, as do an issue's articles and its records, so an entry added to one must be
 * added to the others.
 */
#include "publish_catalogue.h"

#include "drive_path.h"
#include "index_file.h"
#include "label_text.h"
#include "publication.h"

#include <algorithm>

namespace {

// Joins the parts that are not empty with single spaces: "Ann", "" and "X1" give "Ann X1".
std::string Author(const Rec &rec)
{
    std::string name = rec.FirstName();
    if (!rec.LastName().empty())
        name += (name.empty() ? "" : " ") + rec.LastName();
    if (!rec.CallSign().empty())
        name += (name.empty() ? "" : " ") + rec.CallSign();
    return Latin1ToUtf8(name);
}

} // namespace

PublishedPublication ReadPublication(Publication &pub, std::optional<std::int32_t> year,
    std::optional<std::int32_t> month, const std::function<std::optional<std::string>(const std::string &)> &findDisc)
{
    PublishedPublication out;
    out.publication = &pub;
    out.site.shortName = PathSegment(Latin1ToUtf8(pub.ShortName()));
    out.site.title = Latin1ToUtf8(pub.Title());
    out.site.publisher = Latin1ToUtf8(pub.Publisher());

    std::vector<const Part *> parts;
    for (const auto &part : pub.Parts())
        if ((!year || part->Year() == *year) && (!month || part->Month() == *month))
            parts.push_back(part.get());
    // The sort brings issues of one month together, which std::unique needs, and being stable it
    // leaves them in the order of Parts(), which decides the one that is kept.
    std::stable_sort(parts.begin(), parts.end(), [](const Part *a, const Part *b) {
        return std::make_pair(a->Year(), a->Month()) < std::make_pair(b->Year(), b->Month());
    });
    // Two issues of one month would share a folder: the first one counts.
    parts.erase(std::unique(parts.begin(), parts.end(),
                    [](const Part *a, const Part *b) { return a->Year() == b->Year() && a->Month() == b->Month(); }),
        parts.end());

    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> issueAt;
    for (const Part *part : parts) {
        SiteIssue issue;
        issue.year = part->Year();
        issue.month = part->Month();
        PublishedIssueFiles files;
        files.discLabel = pub.DiskLabel(part->Year());
        // Without a label, or without a root for it, the pages are still listed but with empty
        // paths, so pageFiles[n - 1] stays the entry of page n.
        const std::optional<std::string> root
            = files.discLabel && !files.discLabel->empty() ? findDisc(Latin1ToUtf8(*files.discLabel)) : std::nullopt;
        for (std::int32_t n = 1; n <= part->PageCount(); ++n) {
            SitePage page;
            page.ordinal = n;
            page.label = Latin1ToUtf8(part->PageLabel(n).value_or(std::to_string(n)));
            issue.pages.push_back(page);
            files.pageFiles.push_back(root ? DrivePath(*root, Latin1ToUtf8(part->ImageFileName(n))) : "");
        }
        // Taken before the push_back below, the size is the index this issue is about to get.
        issueAt[{ issue.year, issue.month }] = out.site.issues.size();
        out.site.issues.push_back(std::move(issue));
        out.files.push_back(std::move(files));
        out.records.emplace_back();
    }

    // The articles in the date index's order (by date, then as the catalogue sorts them).
    IndexFile &index = pub.DateIndex();
    const std::int32_t count = index.Count();
    Rec rec;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!index.ReadRecord(i, rec))
            continue;
        // Records of months that were filtered out find no issue here and are dropped.
        const auto at = issueAt.find({ rec.Year(), rec.Month() });
        if (at == issueAt.end())
            continue;
        const Part *part = pub.FindPart(rec.Year(), rec.Month());
        SiteArticle article;
        article.record = rec.Number();
        article.title = Latin1ToUtf8(rec.Title());
        article.author = Author(rec);
        article.column = Latin1ToUtf8(rec.Column());
        article.pages = Latin1ToUtf8(rec.PageListText().empty() ? rec.StartPageText() : rec.PageListText());
        for (const std::string &label : rec.PageLabels()) {
            const std::int32_t ordinal = part ? part->OrdinalOfLabel(label) : -1;
            // Labels that lead to no page of the part are dropped; later code uses ordinal - 1 as
            // an index into pageFiles without a check of its own.
            if (ordinal >= 1 && ordinal <= part->PageCount())
                article.ordinals.push_back(ordinal);
        }
        std::sort(article.ordinals.begin(), article.ordinals.end());
        // Pages named twice count once: 3, 1, 3 becomes 1, 3.
        article.ordinals.erase(std::unique(article.ordinals.begin(), article.ordinals.end()), article.ordinals.end());
        // The label is made before the article is moved away in the next step.
        out.articleByOffset.emplace(rec.RecordOffset(), ArticleLabel(article));
        out.site.issues[at->second].articles.push_back(std::move(article));
        out.records[at->second].push_back(rec);
    }
    return out;
}
