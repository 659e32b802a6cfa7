#pragma once
// The map from help context numbers to the program's help pages (HTML compiled in as
// resources under :/help/). Every context number used by a window, dialog, control or command
// has a topic; unknown numbers lead to the contents.

#include <QString>
#include <QUrl>

#include <vector>

struct HelpTopic {
    int context;
    const char *page; ///< file name under :/help/
    const char *anchor; ///< element id inside the page; "" for the page's top
};

/// Every known topic, in ascending context order.
const std::vector<HelpTopic> &HelpTopics();

/// The topic of `context`; null when the number is unknown.
const HelpTopic *FindHelpTopic(int context);

/// qrc:/help/<page>#<anchor> of `context`; the contents page for unknown numbers.
QUrl HelpUrl(int context);
QUrl HelpContentsUrl();
QUrl HelpOnHelpUrl();

/// The HTML of the element with id `anchor` in the page's resource text (the short help of a
/// control); empty when the page or the element does not exist.
QString HelpTopicHtml(const HelpTopic &topic);

/// Makes sure the help resources are registered (needed when they live in a static library).
void InitHelpResources();
