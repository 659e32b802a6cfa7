#include "site_page.h"

#include "iiif_documents.h"

std::string SiteIndexHtml(const SiteLayout &site, const std::vector<SitePublication> &pubs,
    const std::vector<bool> &withText, const std::string &title)
{
    const std::string t = HtmlEscaped(title);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + t
        + "</title>\n<link rel=\"icon\" href=\"data:,\">\n<link rel=\"stylesheet\" "
          "href=\"site.css\">\n</head>\n<body>\n<header>\n<h1><a "
          "href=\"index.html\">"
        + t + "</a></h1>\n";
    bool anyText = false;
    std::string options;
    for (std::size_t i = 0; i < pubs.size(); ++i)
        if (i < withText.size() && withText[i]) {
            anyText = true;
            options += "<option value=\"" + HtmlEscaped(PathSegment(pubs[i].shortName)) + "\">"
                + HtmlEscaped(pubs[i].title) + "</option>";
        }
    if (anyText)
        html += "<form id=\"search\" action=\"index.html\" method=\"get\" hidden>\n<select name=\"pub\">" + options
            + "</select>\n<input name=\"q\" type=\"search\" placeholder=\"Words on the pages\" required>\n"
              "<button type=\"submit\">Search</button>\n</form>\n";
    html += "</header>\n<main>\n<nav id=\"issues\">\n";
    for (std::size_t i = 0; i < pubs.size(); ++i) {
        const SitePublication &pub = pubs[i];
        html += "<section class=\"publication\" data-pub=\"" + HtmlEscaped(PathSegment(pub.shortName)) + "\"";
        if (i < withText.size() && withText[i])
            html += " data-words=\"" + HtmlEscaped(SiteLayout::WordIndex(pub)) + "\"";
        html += ">\n<h2>" + HtmlEscaped(pub.title) + "</h2>\n";
        if (!pub.publisher.empty())
            html += "<p class=\"publisher\">" + HtmlEscaped(pub.publisher) + "</p>\n";
        for (const std::int32_t year : IssueYears(pub)) {
            html += "<h3>" + std::to_string(year) + "</h3>\n<ul>\n";
            for (const SiteIssue &issue : pub.issues) {
                if (issue.year != year)
                    continue;
                const std::string manifest = SiteLayout::Manifest(pub, issue);
                html += "<li><a href=\"" + HtmlEscaped(manifest) + "\" data-manifest=\""
                    + HtmlEscaped(site.Url(manifest)) + "\">"
                    + HtmlEscaped(MonthName(issue.month) + " " + std::to_string(year)) + "</a></li>\n";
            }
            html += "</ul>\n";
        }
        html += "</section>\n";
    }
    html += "</nav>\n<section id=\"hits\" hidden></section>\n<div id=\"viewer\"></div>\n</main>\n"
            "<noscript><p>Each issue links to its IIIF manifest, which any IIIF viewer opens.</p></noscript>\n"
            "<script src=\"mirador/mirador.min.js\"></script>\n<script src=\"site.js\"></script>\n</body>\n</html>\n";
    return html;
}
