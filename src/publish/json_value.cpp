/*
 * Builds JSON trees in memory and writes them out as text. Set and Push change a value in place
 * and return it, so calls can be chained; AppendTo then walks the tree depth first, adding to one
 * string that Text hands back. Keys and strings go through the same escaping, which JsonQuoted
 * also uses for a lone literal.
 */
#include "json_value.h"

#include <cstdio>
#include <stdexcept>
#include <type_traits>

JsonValue &JsonValue::Set(std::string_view key, JsonValue value)
{
    auto *object = std::get_if<Object>(&m_value);
    if (!object)
        throw std::logic_error("JsonValue::Set on a value that is no object");
    // The search is linear, and a replaced key keeps its place: setting a, b and then a again
    // still writes a first, with the new value.
    for (auto &entry : *object)
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    object->emplace_back(std::string(key), std::move(value));
    return *this;
}

JsonValue &JsonValue::Push(JsonValue value)
{
    auto *array = std::get_if<Array>(&m_value);
    if (!array)
        throw std::logic_error("JsonValue::Push on a value that is no array");
    array->push_back(std::move(value));
    return *this;
}

// Numbers, booleans and null are not empty here, and neither is the string "".
bool JsonValue::Empty() const
{
    if (const auto *array = std::get_if<Array>(&m_value))
        return array->empty();
    if (const auto *object = std::get_if<Object>(&m_value))
        return object->empty();
    return false;
}

namespace {

void AppendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    // Remembers the character before, so a slash is escaped only right after "<": "</b" becomes
    // "<\/b" while "a/b" stays as it is.
    char previous = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '/':
            out += previous == '<' ? "\\/" : "/";
            break;
        default:
            // The test needs the unsigned value: where char is signed, a UTF-8 byte such as 0xC3
            // is negative and would be escaped as a control character.
            if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                out += escaped;
            } else {
                out += c;
            }
        }
        previous = c;
    }
    out += '"';
}

} // namespace

void JsonValue::AppendTo(std::string &out) const
{
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // The last branch takes what is left, which is Object; a new alternative of m_value
            // needs its own branch before it.
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                AppendQuoted(out, v);
            } else if constexpr (std::is_same_v<T, Array>) {
                out += '[';
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i)
                        out += ',';
                    v[i].AppendTo(out);
                }
                out += ']';
            } else {
                out += '{';
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i)
                        out += ',';
                    AppendQuoted(out, v[i].first);
                    out += ':';
                    v[i].second.AppendTo(out);
                }
                out += '}';
            }
        },
        m_value);
}

std::string JsonValue::Text() const
{
    std::string out;
    AppendTo(out);
    return out;
}

std::string JsonQuoted(std::string_view text)
{
    std::string out;
    AppendQuoted(out, text);
    return out;
}

JsonValue LanguageMap(std::string_view text, const char *language)
{
    return JsonValue::MakeObject().Set(language, JsonValue::Array { JsonValue(text) });
}
