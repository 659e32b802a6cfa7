/*
 * Builds the JSON documents by which a IIIF viewer walks from the archive down to a word on a
 * page: collections for archive, publication and year, the issue's manifest, a page's image
 * service and its text annotations. The functions map the site model to a JsonValue and write no
 * files. Documents find one another by id alone, so a parent's reference and the child's own id
 * are built by the same SiteLayout call. Image sizes and paths come from a TilePlan, the structure
 * WritePyramid also encodes from.
 */
#include "iiif_documents.h"

#include "label_text.h"

#include <cstdio>
#include <set>

namespace {

const char kPresentationContext[] = "http://iiif.io/api/presentation/3/context.json";

const char *MediaType(TileFormat format)
{
    return format == TileFormat::Png ? "image/png" : "image/jpeg";
}

// The service as an image or thumbnail refers to it, wrapped in an array as the Presentation API
// expects. The type and profile repeat what ImageInfo declares, so a change to one belongs in
// both.
JsonValue ServiceRef(const std::string &id)
{
    return JsonValue::Array {
        JsonValue::MakeObject().Set("id", id).Set("type", "ImageService3").Set("profile", "level0")
    };
}

// A metadata row. The label is fixed English text and tagged "en"; the value comes from the data,
// so it is given no language here.
JsonValue Entry(const char *label, const std::string &value)
{
    return JsonValue::MakeObject().Set("label", LanguageMap(label, "en")).Set("value", LanguageMap(value));
}

// The short form of a child document inside its parent's items: enough to list and open it. The
// type has to agree with the type the child declares for itself.
JsonValue Reference(const std::string &id, const char *type, const std::string &label)
{
    return JsonValue::MakeObject().Set("id", id).Set("type", type).Set("label", LanguageMap(label));
}

// Points at the first entry of the plan's size files, so the plan must have at least one. Width
// and height are those of that file and not of the page, and the id is the service's id followed
// by the file's path.
JsonValue Thumbnail(const std::string &serviceId, const TilePlan &plan, TileFormat format)
{
    const SizeFile &small = plan.sizeFiles.front();
    return JsonValue::Array { JsonValue::MakeObject()
                                  .Set("id", serviceId + "/" + small.path)
                                  .Set("type", "Image")
                                  .Set("format", MediaType(format))
                                  .Set("width", small.size.width)
                                  .Set("height", small.size.height)
                                  .Set("service", ServiceRef(serviceId)) };
}

// The head shared by the three collection levels. Callers add items, and below the top level
// partOf, to the returned value.
JsonValue Collection(const std::string &id, const std::string &label)
{
    return JsonValue::MakeObject()
        .Set("@context", kPresentationContext)
        .Set("id", id)
        .Set("type", "Collection")
        .Set("label", LanguageMap(label));
}

} // namespace

// The sizes and scale factors are copied from the plan in its order. A level-0 service computes
// nothing on request, so a viewer may ask just for what is listed here, and the plan must
// therefore be the one the files were written from. serviceId has to equal the id the manifest
// gives the page's service, because viewers build tile addresses from it.
JsonValue ImageInfo(const std::string &serviceId, const TilePlan &plan, TileFormat format)
{
    JsonValue sizes = JsonValue::MakeArray();
    for (const ImageSize s : plan.sizes)
        sizes.Push(JsonValue::MakeObject().Set("width", s.width).Set("height", s.height));
    JsonValue factors = JsonValue::MakeArray();
    for (const std::uint32_t f : plan.scaleFactors)
        factors.Push(f);
    JsonValue info = JsonValue::MakeObject()
                         .Set("@context", "http://iiif.io/api/image/3/context.json")
                         .Set("id", serviceId)
                         .Set("type", "ImageService3")
                         .Set("protocol", "http://iiif.io/api/image")
                         .Set("profile", "level0")
                         .Set("width", plan.full.width)
                         .Set("height", plan.full.height)
                         .Set("sizes", std::move(sizes))
                         .Set("tiles",
                             JsonValue::Array { JsonValue::MakeObject()
                                                    .Set("width", plan.tileSize)
                                                    .Set("height", plan.tileSize)
                                                    .Set("scaleFactors", std::move(factors)) });
    // Viewers assume jpg unless told otherwise, so a PNG service has to announce its format or
    // they would request tiles that were not written.
    if (format == TileFormat::Png)
        info.Set("preferredFormats", JsonValue::Array { "png" }).Set("extraFormats", JsonValue::Array { "png" });
    return info;
}

// The set both sorts and removes repeats: issues of 1990, 1988 and 1990 give 1988, 1990.
// PublicationCollection lists a year collection for each value returned, so a year without issues
// gets no reference.
std::vector<std::int32_t> IssueYears(const SitePublication &pub)
{
    std::set<std::int32_t> years;
    for (const auto &issue : pub.issues)
        years.insert(issue.year);
    return { years.begin(), years.end() };
}

// Publications appear in the order of pubs; nothing is sorted here.
JsonValue TopCollection(const SiteLayout &site, const std::vector<SitePublication> &pubs, const std::string &label)
{
    JsonValue items = JsonValue::MakeArray();
    for (const auto &pub : pubs)
        items.Push(Reference(site.Url(SiteLayout::PublicationCollection(pub)), "Collection", pub.title));
    return Collection(site.Url(SiteLayout::TopCollection()), label).Set("items", std::move(items));
}

JsonValue PublicationCollection(const SiteLayout &site, const SitePublication &pub)
{
    JsonValue items = JsonValue::MakeArray();
    for (const std::int32_t year : IssueYears(pub))
        items.Push(Reference(
            site.Url(SiteLayout::YearCollection(pub, year)), "Collection", pub.title + ", " + std::to_string(year)));
    JsonValue c = Collection(site.Url(SiteLayout::PublicationCollection(pub)), pub.title);
    if (!pub.publisher.empty())
        c.Set("metadata", JsonValue::Array { Entry("Publisher", pub.publisher) });
    // partOf is the link upward, so a viewer that opens this document directly can still reach the
    // archive. The id is the one TopCollection gives itself.
    return c
        .Set("partOf",
            JsonValue::Array {
                JsonValue::MakeObject().Set("id", site.Url(SiteLayout::TopCollection())).Set("type", "Collection") })
        .Set("items", std::move(items));
}

// Keeps the issues of the given year in the order the publication holds them. A year without
// issues gives a valid collection with empty items.
JsonValue YearCollection(const SiteLayout &site, const SitePublication &pub, std::int32_t year)
{
    JsonValue items = JsonValue::MakeArray();
    for (const auto &issue : pub.issues)
        if (issue.year == year)
            items.Push(Reference(site.Url(SiteLayout::Manifest(pub, issue)), "Manifest", IssueLabel(pub, issue)));
    return Collection(site.Url(SiteLayout::YearCollection(pub, year)), pub.title + ", " + std::to_string(year))
        .Set("partOf",
            JsonValue::Array { JsonValue::MakeObject()
                                   .Set("id", site.Url(SiteLayout::PublicationCollection(pub)))
                                   .Set("type", "Collection") })
        .Set("items", std::move(items));
}

// Works in two passes: pages become canvases and leave their ordinals in a set, then articles
// become ranges over that set. The order matters, because a range may refer only to canvases this
// manifest holds. The tile plan is made anew for each page and serves just the thumbnails here.
JsonValue IssueManifest(
    const SiteLayout &site, const SitePublication &pub, const SiteIssue &issue, std::uint32_t tileSize)
{
    JsonValue canvases = JsonValue::MakeArray();
    // Ordinals of the pages that got a canvas; the article pass tests against it.
    std::set<std::int32_t> drawn;
    // Stays null until the first drawn page sets it, so the issue's thumbnail is its first page
    // with a known size.
    JsonValue thumbnail;
    for (const SitePage &page : issue.pages) {
        // A zero size marks a page without a usable image. It gets no canvas, since a canvas needs
        // positive dimensions, and its ordinal stays out of the set, so articles skip it too.
        if (page.size.width == 0 || page.size.height == 0)
            continue;
        drawn.insert(page.ordinal);
        const TileFormat format = page.format;
        const std::string ext = TileExtension(format);
        // The canvas id is the anchor for the rest: the painting annotation targets it, ranges
        // list it, and TextAnnotationPage derives the same id from the same arguments.
        const std::string canvasId = site.CanvasId(pub, issue, page.ordinal);
        const std::string serviceId = site.Url(SiteLayout::ImageService(pub, issue, page.ordinal));
        const TilePlan plan = PlanTiles(page.size, tileSize, ext);
        if (thumbnail.IsNull())
            thumbnail = Thumbnail(serviceId, plan, format);
        // "full/max" is the Image API's form for the whole page at its largest size. Format and
        // extension both follow the page's own format, so one issue may mix JPEG and PNG pages.
        const JsonValue body = JsonValue::MakeObject()
                                   .Set("id", serviceId + "/full/max/0/default." + ext)
                                   .Set("type", "Image")
                                   .Set("format", MediaType(format))
                                   .Set("width", page.size.width)
                                   .Set("height", page.size.height)
                                   .Set("service", ServiceRef(serviceId));
        const JsonValue painting = JsonValue::MakeObject()
                                       .Set("id", canvasId + "/painting")
                                       .Set("type", "Annotation")
                                       .Set("motivation", "painting")
                                       .Set("body", body)
                                       .Set("target", canvasId);
        // The canvas takes the page's pixel size as its coordinate space, so word boxes measured
        // in page pixels can be used as targets unscaled. A page without a label shows its ordinal
        // instead.
        JsonValue canvas
            = JsonValue::MakeObject()
                  .Set("id", canvasId)
                  .Set("type", "Canvas")
                  .Set("label", LanguageMap(page.label.empty() ? std::to_string(page.ordinal) : page.label))
                  .Set("width", page.size.width)
                  .Set("height", page.size.height)
                  .Set("thumbnail", Thumbnail(serviceId, plan, format))
                  .Set("items",
                      JsonValue::Array { JsonValue::MakeObject()
                                             .Set("id", canvasId + "/page")
                                             .Set("type", "AnnotationPage")
                                             .Set("items", JsonValue::Array { painting }) });
        // Both links are added only for pages with text, so a viewer isn't sent to documents that
        // a page without text has no content for.
        if (page.hasText) {
            canvas.Set("annotations",
                JsonValue::Array { JsonValue::MakeObject()
                                       .Set("id", site.Url(SiteLayout::TextPage(pub, issue, page.ordinal)))
                                       .Set("type", "AnnotationPage") });
            canvas.Set("seeAlso",
                JsonValue::Array { JsonValue::MakeObject()
                                       .Set("id", site.Url(SiteLayout::AltoFile(pub, issue, page.ordinal)))
                                       .Set("type", "Dataset")
                                       .Set("label", LanguageMap("ALTO of the page's text", "en"))
                                       .Set("format", "application/xml")
                                       .Set("profile", "http://www.loc.gov/standards/alto/v4/alto.xsd") });
        }
        canvases.Push(std::move(canvas));
    }

    JsonValue ranges = JsonValue::MakeArray();
    for (const SiteArticle &article : issue.articles) {
        JsonValue items = JsonValue::MakeArray();
        // Pages without a canvas drop out: an article on 4, 5 and 6 whose page 5 has no size lists
        // 4 and 6. If none is left, the article gets no range.
        for (const std::int32_t ordinal : article.ordinals)
            if (drawn.count(ordinal))
                items.Push(JsonValue::MakeObject().Set("id", site.CanvasId(pub, issue, ordinal)).Set("type", "Canvas"));
        if (items.Empty())
            continue;
        JsonValue metadata = JsonValue::MakeArray();
        if (!article.author.empty())
            metadata.Push(Entry("Author", article.author));
        if (!article.column.empty())
            metadata.Push(Entry("Column", article.column));
        metadata.Push(Entry("Pages", article.pages));
        JsonValue range = JsonValue::MakeObject()
                              .Set("id", site.RangeId(pub, issue, article.record))
                              .Set("type", "Range")
                              .Set("label", LanguageMap(ArticleLabel(article)))
                              .Set("metadata", std::move(metadata))
                              .Set("items", std::move(items));
        if (article.hasPdf)
            range.Set("rendering",
                JsonValue::Array { JsonValue::MakeObject()
                                       .Set("id", site.Url(SiteLayout::ArticlePdf(pub, issue, article.record)))
                                       .Set("type", "Text")
                                       .Set("label", LanguageMap("PDF of the article", "en"))
                                       .Set("format", "application/pdf") });
        ranges.Push(std::move(range));
    }

    // An issue has a year and month but no day, so the first of the month at midnight UTC stands
    // for it: March 1987 gives 1987-03-01T00:00:00Z.
    char navDate[32];
    std::snprintf(navDate, sizeof navDate, "%04d-%02d-01T00:00:00Z", issue.year, issue.month);
    JsonValue metadata = JsonValue::MakeArray();
    if (!pub.publisher.empty())
        metadata.Push(Entry("Publisher", pub.publisher));
    metadata.Push(Entry("Year", std::to_string(issue.year)));
    metadata.Push(Entry("Month", MonthName(issue.month)));
    JsonValue manifest = JsonValue::MakeObject()
                             .Set("@context", kPresentationContext)
                             .Set("id", site.Url(SiteLayout::Manifest(pub, issue)))
                             .Set("type", "Manifest")
                             .Set("label", LanguageMap(IssueLabel(pub, issue)))
                             .Set("navDate", navDate)
                             .Set("metadata", std::move(metadata));
    if (!thumbnail.IsNull())
        manifest.Set("thumbnail", std::move(thumbnail));
    manifest.Set("partOf",
        JsonValue::Array { JsonValue::MakeObject()
                               .Set("id", site.Url(SiteLayout::YearCollection(pub, issue.year)))
                               .Set("type", "Collection") });
    manifest.Set("items", std::move(canvases));
    // The key is left out when no article kept a page, so the manifest carries no empty structures
    // list.
    if (!ranges.Empty())
        manifest.Set("structures", std::move(ranges));
    return manifest;
}

// The id is the one IssueManifest puts under the canvas's annotations. Words keep the order of the
// vector and are numbered from 1, so a word's id depends on its position and changes if words
// before it are added or removed.
JsonValue TextAnnotationPage(const SiteLayout &site, const SitePublication &pub, const SiteIssue &issue,
    std::int32_t ordinal, const std::vector<PageWord> &words)
{
    const std::string canvasId = site.CanvasId(pub, issue, ordinal);
    JsonValue items = JsonValue::MakeArray();
    std::size_t n = 0;
    for (const PageWord &w : words) {
        // Large enough for four 32-bit numbers at their longest: 6 characters of prefix, 44 of
        // digits and signs, 3 commas and the terminator make 54.
        char fragment[96];
        std::snprintf(fragment, sizeof fragment, "#xywh=%d,%d,%d,%d", w.box.x, w.box.y, w.box.width, w.box.height);
        // The fragment narrows the target to the word's box: x 10, y 20, width 30, height 12 gives
        // the canvas id followed by #xywh=10,20,30,12. The text is converted from Latin-1 because
        // JSON is UTF-8.
        items.Push(JsonValue::MakeObject()
                       .Set("id", canvasId + "/text/" + std::to_string(++n))
                       .Set("type", "Annotation")
                       .Set("motivation", "supplementing")
                       .Set("body",
                           JsonValue::MakeObject()
                               .Set("type", "TextualBody")
                               .Set("value", Latin1ToUtf8(w.text))
                               .Set("format", "text/plain"))
                       .Set("target", canvasId + fragment));
    }
    return JsonValue::MakeObject()
        .Set("@context", kPresentationContext)
        .Set("id", site.Url(SiteLayout::TextPage(pub, issue, ordinal)))
        .Set("type", "AnnotationPage")
        .Set("items", std::move(items));
}
