#pragma once
// A JSON value built in memory and written compactly: the site's documents are trees of
// objects whose keys keep the order they were set in (readers and diffs of a second run see
// the same bytes).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    JsonValue() = default; // null
    JsonValue(std::nullptr_t) { }
    JsonValue(bool b)
        : m_value(b)
    {
    }
    JsonValue(int n)
        : m_value(std::int64_t { n })
    {
    }
    JsonValue(std::int64_t n)
        : m_value(n)
    {
    }
    JsonValue(std::uint32_t n)
        : m_value(std::int64_t { n })
    {
    }
    JsonValue(std::string s)
        : m_value(std::move(s))
    {
    }
    JsonValue(const char *s)
        : m_value(std::string(s))
    {
    }
    JsonValue(std::string_view s)
        : m_value(std::string(s))
    {
    }
    JsonValue(Array a)
        : m_value(std::move(a))
    {
    }
    JsonValue(Object o)
        : m_value(std::move(o))
    {
    }

    static JsonValue MakeObject() { return JsonValue(Object {}); }
    static JsonValue MakeArray() { return JsonValue(Array {}); }

    /// Sets `key` of an object (replacing an earlier value of it); returns *this.
    JsonValue &Set(std::string_view key, JsonValue value);
    /// Appends to an array; returns *this.
    JsonValue &Push(JsonValue value);
    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(m_value); }
    /// An array or object without entries.
    bool Empty() const;

    /// The compact text (UTF-8 passed through; control characters, quote and backslash
    /// escaped, and "</" written as "<\/" so the text can sit inside a script element).
    std::string Text() const;
    void AppendTo(std::string &out) const;

private:
    std::variant<std::nullptr_t, bool, std::int64_t, std::string, Array, Object> m_value;
};

/// A JSON string literal of `text` (with the quotes).
std::string JsonQuoted(std::string_view text);

/// The IIIF language map {"none": [text]} (or {"en": [text]}).
JsonValue LanguageMap(std::string_view text, const char *language = "none");
