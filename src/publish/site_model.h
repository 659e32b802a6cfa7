#pragma once
// What a site shows, as plain data (UTF-8 throughout): the publications, their issues, each
// issue's pages and articles; and where each of them lies in the site. Every document of the
// site is made from this, so the same archive gives the same bytes.

#include "image_pyramid.h"
#include "tile_plan.h"

#include <cstdint>
#include <string>
#include <vector>

struct SitePage {
    std::int32_t ordinal = 0;
    std::string label; ///< as printed: "C1", "2", "Cover"
    ImageSize size; ///< 0 x 0 when the page image could not be read: no canvas then
    TileFormat format = TileFormat::Jpeg; ///< of its image service's files
    bool hasText = false; ///< the page-text index holds the page: it has an AnnotationPage and ALTO
};

struct SiteArticle {
    std::int32_t record = 0; ///< the record's number
    std::string title; ///< may be empty (letters, questions)
    std::string author;
    std::string column;
    std::string pages; ///< the page list as the catalogue gives it: "3-5, 8"
    std::vector<std::int32_t> ordinals; ///< its pages in page order
    bool hasPdf = false;
};

struct SiteIssue {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::vector<SitePage> pages;
    std::vector<SiteArticle> articles;
};

struct SitePublication {
    std::string shortName; ///< a path segment of the site: letters, digits, '-' and '_' only
    std::string title;
    std::string publisher;
    std::vector<SiteIssue> issues; ///< by date
};

/// English month names, 1-12 ("" outside).
std::string MonthName(std::int32_t month);
/// "Radio & Circuit Monthly, March 1995".
std::string IssueLabel(const SitePublication &pub, const SiteIssue &issue);
/// The label of an article's Range: its title, else its column, else "Untitled".
std::string ArticleLabel(const SiteArticle &article);

/// Paths inside the site (no leading "/") and the absolute ids under the base URL.
class SiteLayout {
public:
    /// `baseUrl` must be http:// or https:// with a host; a missing final "/" is added.
    /// Throws std::invalid_argument otherwise.
    explicit SiteLayout(std::string baseUrl);
    const std::string &Base() const { return m_base; }
    std::string Url(const std::string &path) const { return m_base + path; }

    static std::string TopCollection() { return "collection.json"; }
    static std::string PublicationCollection(const SitePublication &p);
    static std::string YearCollection(const SitePublication &p, std::int32_t year);
    static std::string IssueFolder(const SitePublication &p, const SiteIssue &i);
    static std::string Manifest(const SitePublication &p, const SiteIssue &i);
    /// The image service's folder (its id without the base): info.json and the tiles below it.
    static std::string ImageService(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal);
    static std::string TextPage(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal);
    /// The page's ALTO file, beside its AnnotationPage.
    static std::string AltoFile(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal);
    static std::string ArticlePdf(const SitePublication &p, const SiteIssue &i, std::int32_t record);
    static std::string WordIndex(const SitePublication &p);
    /// Canvas and Range ids: under the manifest's folder, never fetched.
    std::string CanvasId(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal) const;
    std::string RangeId(const SitePublication &p, const SiteIssue &i, std::int32_t record) const;

private:
    std::string m_base;
};

/// `name` as a path segment: every byte other than ASCII letters, digits, '-' and '_' becomes '_'.
std::string PathSegment(const std::string &name);
