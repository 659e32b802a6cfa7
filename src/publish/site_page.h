#pragma once
// The site's own page: index.html, listing the publications, years and issues as plain links
// (each to its issue's manifest, so a reader without JavaScript still finds every document),
// and its script and style sheet, which open the chosen issue in Mirador (copied into the site
// under mirador/) and search the publications' word indexes in the browser.

#include "markup_escape.h"
#include "site_model.h"

#include <string>
#include <vector>

/// `withText[i]`: publication i has a word index.
std::string SiteIndexHtml(const SiteLayout &site, const std::vector<SitePublication> &pubs,
    const std::vector<bool> &withText, const std::string &title);
/// site.js and site.css.
const std::string &SiteScript();
const std::string &SiteStyle();
