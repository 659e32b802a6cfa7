// Every help context number the program uses opens a page that exists and has that topic.

#include "help_topics.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

// The numbers as the windows and commands use them, listed here independently of the map.
const int kCommandContexts[] = {
    24337, 24338, 51684, 24310, // File menu
    3003, 51682, 51683, 3014, 3001, 3002, 3016, 3006, 3005, 3010, 3012, // View menu
    51686, 51688, 51685, //
    2001, 2002, 2003, 2009, 2100, 2101, 2102, 2103, 2104, 2105, 2106, // Help menu
    2107, 2108, 2109, //
    3018, 15001, 3333, // toolbar
    21003, 21006, 21012, 24321, 24322, 24323, 24324, 24326, // accelerators
    701, 702, 703, // results window menu
};
const int kWindowContexts[] = { 1201, 1202, 1203, 1204, 11001, 11002, 11003 };
// These are kept apart from the other two lists because each must also yield a short help text,
// which is tested separately.
const int kControlContexts[] = {
    201, 207, 208, 206, 211, 205, 202, 203, 204, 213, 209, // Search tab
    804, 801, 808, 807, 809, 802, 803, 805, // Item tab
    301, 302, // Browse tab
    401, 402, 403, 501, 603, 601, 602, // Preferences pages
};

// A page that is missing and a page that is empty both give an empty string, so callers test
// isEmpty() to find a broken page name.
QString PageText(const char *page)
{
    QFile file(QStringLiteral(":/help/") + QLatin1String(page));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failed ASSERT here returns from this helper but not from the test calling it. The remaining
// numbers are still checked, and the trace says which number failed.
void ExpectTopic(int context)
{
    SCOPED_TRACE(context);
    const HelpTopic *topic = FindHelpTopic(context);
    ASSERT_NE(topic, nullptr);
    const QString text = PageText(topic->page);
    ASSERT_FALSE(text.isEmpty()) << topic->page;
    // An empty anchor stands for the page as a whole, so there is no anchor tag to look for. The
    // fragment of the URL is then expected to be empty too.
    if (*topic->anchor) {
        EXPECT_TRUE(text.contains(QStringLiteral("<a name=\"%1\">").arg(QLatin1String(topic->anchor))))
            << topic->page << "#" << topic->anchor;
    }
    const QUrl url = HelpUrl(context);
    EXPECT_EQ(url.scheme(), "qrc");
    EXPECT_EQ(url.fragment(), QLatin1String(topic->anchor));
}

} // namespace

class HelpTopicsTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because the tests read pages from the
    // resource path ":/help/".
    static void SetUpTestSuite() { InitHelpResources(); }
};

TEST_F(HelpTopicsTest, EveryCommandAndWindowContextOpensItsTopic)
{
    for (const int context : kCommandContexts)
        ExpectTopic(context);
    for (const int context : kWindowContexts)
        ExpectTopic(context);
}

TEST_F(HelpTopicsTest, EveryControlContextHasAShortHelpText)
{
    for (const int context : kControlContexts) {
        ExpectTopic(context);
        const HelpTopic *topic = FindHelpTopic(context);
        // The null check inside ExpectTopic ends only that helper, so it is repeated here before
        // the pointer is dereferenced.
        ASSERT_NE(topic, nullptr);
        const QString html = HelpTopicHtml(*topic);
        EXPECT_TRUE(html.contains("<p>")) << context;
        EXPECT_FALSE(html.contains("</div>")) << context; // exactly its own block
    }
}

TEST_F(HelpTopicsTest, UnknownNumbersOpenTheContents)
{
    // An unknown number gives a null topic, yet HelpUrl still returns a usable address, the
    // contents page. Zero and negative numbers are treated like any other number that is not in
    // the map.
    for (const int context : { 0, -1, 1, 112, 110, 999, 65535 }) {
        EXPECT_EQ(FindHelpTopic(context), nullptr) << context;
        EXPECT_EQ(HelpUrl(context), HelpContentsUrl());
    }
    // The fallback is of use only if its page can be loaded, so that is checked as well.
    EXPECT_FALSE(PageText("contents.html").isEmpty());
    EXPECT_FALSE(PageText("using_help.html").isEmpty());
}

TEST_F(HelpTopicsTest, TheMapIsSortedWithoutDuplicatesAndEveryLinkedPageExists)
{
    const auto &topics = HelpTopics();
    std::set<int> seen;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        // The set also catches two equal numbers that are not neighbours, which the comparison
        // with the previous entry would miss in an unsorted map.
        EXPECT_TRUE(seen.insert(topics[i].context).second) << topics[i].context;
        if (i > 0) {
            EXPECT_LT(topics[i - 1].context, topics[i].context);
        }
    }
    for (const char *page : { "contents.html", "using_help.html", "main_window.html", "search.html", "browse.html",
             "item.html", "results.html", "printing.html", "preferences.html" }) {
        // A page that cannot be read ends the whole test here, since the link search below would
        // find nothing in an empty text and pass.
        const QString text = PageText(page);
        ASSERT_FALSE(text.isEmpty()) << page;
        // Links between pages name pages that exist, and anchors that exist in them.
        static const QRegularExpression link(QStringLiteral("href=\"([a-z_]+\\.html)(?:#(t\\d+))?\""));
        // Group 1 is the page and group 2 the anchor without its "#". For example,
        // href="item.html#t804" gives "item.html" and "t804", while href="item.html" leaves group
        // 2 empty. Links of another form, such as a bare "#t804", do not match and are not
        // checked.
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            // The temporary byte array lives until the end of this statement, so the pointer stays
            // valid while PageText uses it.
            const QString target = PageText(match.captured(1).toLatin1().constData());
            EXPECT_FALSE(target.isEmpty()) << page << " -> " << match.captured(1).toStdString();
            if (!match.captured(2).isEmpty()) {
                EXPECT_TRUE(target.contains(QStringLiteral("<a name=\"%1\">").arg(match.captured(2))))
                    << page << " -> " << match.captured(0).toStdString();
            }
        }
    }
}
