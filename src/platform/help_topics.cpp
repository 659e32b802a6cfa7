/*
 * Turns a help context number into a page and anchor of the compiled-in help, either as a URL to
 * open or as the HTML of a single topic. Lookups rest on one sorted table, and a number missing
 * from it leads HelpUrl to the contents page. HelpTopicHtml needs no URL: it reads the page and
 * cuts the topic's block out of its text. Where the resources sit in a static library,
 * InitHelpResources has to run before a page is read.
 */
#include "help_topics.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

// Commands use their command number as context; the tabs, the results window and the
// preference pages have their own numbers, and so have the controls on them.
const std::vector<HelpTopic> &HelpTopics()
{
    // Entries must stay in ascending context order, because FindHelpTopic does a binary search and
    // may miss a number that is out of place. Several numbers may share one anchor, as 2100 to
    // 2109 do with t2100. An empty anchor, as for 1201, stands for the whole page and yields no
    // short help text.
    static const std::vector<HelpTopic> topics = {
        { 201, "search.html", "t201" },
        { 202, "search.html", "t202" },
        { 203, "search.html", "t203" },
        { 204, "search.html", "t204" },
        { 205, "search.html", "t205" },
        { 206, "search.html", "t206" },
        { 207, "search.html", "t207" },
        { 208, "search.html", "t208" },
        { 209, "search.html", "t209" },
        { 211, "search.html", "t211" },
        { 213, "search.html", "t213" },
        { 301, "browse.html", "t301" },
        { 302, "browse.html", "t302" },
        { 401, "preferences.html", "t401" },
        { 402, "preferences.html", "t402" },
        { 403, "preferences.html", "t403" },
        { 501, "preferences.html", "t501" },
        { 601, "preferences.html", "t601" },
        { 602, "preferences.html", "t602" },
        { 603, "preferences.html", "t603" },
        { 701, "results.html", "t701" },
        { 702, "results.html", "t702" },
        { 703, "results.html", "t703" },
        { 801, "item.html", "t801" },
        { 802, "item.html", "t802" },
        { 803, "item.html", "t803" },
        { 804, "item.html", "t804" },
        { 805, "item.html", "t805" },
        { 807, "item.html", "t807" },
        { 808, "item.html", "t808" },
        { 809, "item.html", "t809" },
        { 1201, "item.html", "" },
        { 1202, "search.html", "" },
        { 1203, "browse.html", "" },
        { 1204, "results.html", "" },
        { 2001, "main_window.html", "t2001" },
        { 2002, "main_window.html", "t2002" },
        { 2003, "printing.html", "t2003" },
        { 2009, "main_window.html", "t2009" },
        { 2100, "main_window.html", "t2100" },
        { 2101, "main_window.html", "t2100" },
        { 2102, "main_window.html", "t2100" },
        { 2103, "main_window.html", "t2100" },
        { 2104, "main_window.html", "t2100" },
        { 2105, "main_window.html", "t2100" },
        { 2106, "main_window.html", "t2100" },
        { 2107, "main_window.html", "t2100" },
        { 2108, "main_window.html", "t2100" },
        { 2109, "main_window.html", "t2100" },
        { 3001, "main_window.html", "t3001" },
        { 3002, "main_window.html", "t3002" },
        { 3003, "main_window.html", "t3003" },
        { 3005, "main_window.html", "t3005" },
        { 3006, "main_window.html", "t3006" },
        { 3010, "main_window.html", "t3010" },
        { 3012, "main_window.html", "t3012" },
        { 3014, "main_window.html", "t3014" },
        { 3016, "main_window.html", "t3016" },
        { 3018, "main_window.html", "t3018" },
        { 3030, "main_window.html", "t3030" },
        { 3032, "main_window.html", "t3032" },
        { 3333, "main_window.html", "t3333" },
        { 11001, "preferences.html", "t11001" },
        { 11002, "preferences.html", "t11002" },
        { 11003, "preferences.html", "t11003" },
        { 15001, "main_window.html", "t15001" },
        { 21003, "main_window.html", "t21003" },
        { 21006, "main_window.html", "t21006" },
        { 21012, "main_window.html", "t21012" },
        { 24310, "main_window.html", "t24310" },
        { 24321, "main_window.html", "t24321" },
        { 24322, "main_window.html", "t24322" },
        { 24323, "results.html", "t24323" },
        { 24324, "main_window.html", "t24324" },
        { 24326, "main_window.html", "t24326" },
        { 24337, "printing.html", "t24337" },
        { 24338, "printing.html", "t24338" },
        { 51682, "main_window.html", "t51682" },
        { 51683, "main_window.html", "t51683" },
        { 51684, "main_window.html", "t51684" },
        { 51685, "main_window.html", "t51685" },
        { 51686, "main_window.html", "t51686" },
        { 51688, "main_window.html", "t51688" },
    };
    return topics;
}

// The result points into the static table, so it stays valid after the call and the caller must
// not delete it.
const HelpTopic *FindHelpTopic(int context)
{
    const auto &topics = HelpTopics();
    // lower_bound gives the first entry not below `context`, which need not be equal to it. For
    // 210 it stops at 211, so the comparison below yields null; for a number above 51688 it
    // returns end(), which has to be ruled out before it is dereferenced.
    const auto it = std::lower_bound(
        topics.begin(), topics.end(), context, [](const HelpTopic &t, int c) { return t.context < c; });
    return it != topics.end() && it->context == context ? &*it : nullptr;
}

namespace {
// `anchor` may be empty but not null, since its first character is read. "search.html" with "t201"
// gives qrc:/help/search.html#t201; with an empty anchor the URL has no fragment and opens at the
// top.
QUrl PageUrl(const char *page, const char *anchor)
{
    QUrl url(QStringLiteral("qrc:/help/") + QLatin1String(page));
    if (*anchor)
        url.setFragment(QLatin1String(anchor));
    return url;
}
} // namespace

QUrl HelpContentsUrl()
{
    return PageUrl("contents.html", "");
}

QUrl HelpOnHelpUrl()
{
    return PageUrl("using_help.html", "");
}

QUrl HelpUrl(int context)
{
    const HelpTopic *topic = FindHelpTopic(context);
    return topic ? PageUrl(topic->page, topic->anchor) : HelpContentsUrl();
}

QString HelpTopicHtml(const HelpTopic &topic)
{
    if (!*topic.anchor)
        return {};
    // QFile names a resource with a leading ":/", while the URLs from PageUrl use "qrc:/"; both
    // reach the same page.
    QFile file(QStringLiteral(":/help/") + QLatin1String(topic.page));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    // Topics are flat <div class="topic" id="..."> blocks without nested divs.
    const QRegularExpression block(QStringLiteral("<div class=\"topic\" id=\"%1\">(.*?)</div>")
                                       .arg(QRegularExpression::escape(QLatin1String(topic.anchor))),
        QRegularExpression::DotMatchesEverythingOption);
    // The opening tag is matched literally, so a page with its attributes swapped or spaced
    // differently gives an empty result. The lazy group ends at the first closing div, which is
    // why a nested one would cut the topic short, and the dot must match line breaks for topics
    // that span lines.
    const QRegularExpressionMatch match = block.match(html);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

void InitHelpResources()
{
    // The macro has to be used outside a namespace, because it declares the resource initialiser
    // that it calls.
    Q_INIT_RESOURCE(help);
}
