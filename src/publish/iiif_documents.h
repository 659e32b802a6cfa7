#pragma once
// The IIIF documents of a site: the Image API 3.0 info.json of a page's level-0 service, and
// the Presentation API 3.0 Collections, Manifests and AnnotationPages made from the site model.

#include "image_pyramid.h"
#include "json_value.h"
#include "page_text.h"
#include "site_model.h"

#include <string>
#include <vector>

/// info.json of the service whose id is `serviceId`.
JsonValue ImageInfo(const std::string &serviceId, const TilePlan &plan, TileFormat format);

/// The archive: one Collection per publication.
JsonValue TopCollection(const SiteLayout &site, const std::vector<SitePublication> &pubs, const std::string &label);
/// A publication: one Collection per year that has issues.
JsonValue PublicationCollection(const SiteLayout &site, const SitePublication &pub);
/// A year: its issues' Manifests.
JsonValue YearCollection(const SiteLayout &site, const SitePublication &pub, std::int32_t year);
/// An issue: a Canvas per readable page, a Range per article that has one of them.
JsonValue IssueManifest(
    const SiteLayout &site, const SitePublication &pub, const SiteIssue &issue, std::uint32_t tileSize);
/// The words of a page as `supplementing` annotations on its canvas (texts UTF-8).
JsonValue TextAnnotationPage(const SiteLayout &site, const SitePublication &pub, const SiteIssue &issue,
    std::int32_t ordinal, const std::vector<PageWord> &words);

/// The years of a publication's issues, ascending, each once.
std::vector<std::int32_t> IssueYears(const SitePublication &pub);
