#include "site_model.h"

#include <cstdio>
#include <stdexcept>

std::string MonthName(std::int32_t month)
{
    static const char *const kNames[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

std::string IssueLabel(const SitePublication &pub, const SiteIssue &issue)
{
    const std::string month = MonthName(issue.month);
    return pub.title + ", " + (month.empty() ? "" : month + " ") + std::to_string(issue.year);
}

std::string ArticleLabel(const SiteArticle &article)
{
    if (!article.title.empty())
        return article.title;
    if (!article.column.empty())
        return article.column;
    return "Untitled";
}

std::string PathSegment(const std::string &name)
{
    std::string out = name.empty() ? "_" : name;
    for (char &c : out) {
        const bool keep
            = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!keep)
            c = '_';
    }
    return out;
}

SiteLayout::SiteLayout(std::string baseUrl)
    : m_base(std::move(baseUrl))
{
    const auto scheme = m_base.find("://");
    const std::string protocol = scheme == std::string::npos ? "" : m_base.substr(0, scheme);
    if ((protocol != "http" && protocol != "https") || m_base.size() <= scheme + 3 || m_base[scheme + 3] == '/')
        throw std::invalid_argument(
            "the base URL must be absolute, http:// or https:// and a host, not \"" + m_base + "\"");
    for (const char c : m_base)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\' || c == '#'
            || c == '?')
            throw std::invalid_argument("the base URL \"" + m_base + "\" has a character it cannot keep");
    if (m_base.back() != '/')
        m_base += '/';
}

namespace {
std::string TwoDigits(std::int32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}
} // namespace

std::string SiteLayout::PublicationCollection(const SitePublication &p)
{
    return PathSegment(p.shortName) + "/collection.json";
}

std::string SiteLayout::YearCollection(const SitePublication &p, std::int32_t year)
{
    return PathSegment(p.shortName) + "/" + std::to_string(year) + "/collection.json";
}

std::string SiteLayout::IssueFolder(const SitePublication &p, const SiteIssue &i)
{
    return PathSegment(p.shortName) + "/" + std::to_string(i.year) + "/" + TwoDigits(i.month) + "/";
}

std::string SiteLayout::Manifest(const SitePublication &p, const SiteIssue &i)
{
    return IssueFolder(p, i) + "manifest.json";
}

std::string SiteLayout::ImageService(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal)
{
    return IssueFolder(p, i) + "image/" + std::to_string(ordinal);
}

std::string SiteLayout::TextPage(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal)
{
    return IssueFolder(p, i) + "text/" + std::to_string(ordinal) + ".json";
}

std::string SiteLayout::AltoFile(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal)
{
    return IssueFolder(p, i) + "text/" + std::to_string(ordinal) + ".alto.xml";
}

std::string SiteLayout::ArticlePdf(const SitePublication &p, const SiteIssue &i, std::int32_t record)
{
    return IssueFolder(p, i) + "pdf/" + std::to_string(record) + ".pdf";
}

std::string SiteLayout::WordIndex(const SitePublication &p)
{
    return PathSegment(p.shortName) + "/words.json";
}

std::string SiteLayout::CanvasId(const SitePublication &p, const SiteIssue &i, std::int32_t ordinal) const
{
    return Url(IssueFolder(p, i) + "canvas/" + std::to_string(ordinal));
}

std::string SiteLayout::RangeId(const SitePublication &p, const SiteIssue &i, std::int32_t record) const
{
    return Url(IssueFolder(p, i) + "range/" + std::to_string(record));
}
