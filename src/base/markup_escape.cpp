/*
 * Both public functions make one pass over the input and differ only in the apostrophe. An
 * ampersand that already begins an entity is escaped again, so text must go through once.
 */
#include "markup_escape.h"

namespace {

std::string Escaped(std::string_view text, bool apostrophe)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            // XML predefines this entity but HTML 4 does not, so HTML text keeps the plain
            // character.
            if (apostrophe) {
                out += "&apos;";
                break;
            }
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string XmlEscaped(std::string_view text)
{
    return Escaped(text, true);
}

std::string HtmlEscaped(std::string_view text)
{
    return Escaped(text, false);
}
