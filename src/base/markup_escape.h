#pragma once
// Text for XML and HTML: the markup's special characters as entities, every other byte as it is.

#include <string>
#include <string_view>

/// `&`, `<`, `>`, `"` and `'` escaped: text for an XML element or attribute.
std::string XmlEscaped(std::string_view text);
/// `&`, `<`, `>` and `"` escaped: text for an HTML element or a double-quoted attribute.
std::string HtmlEscaped(std::string_view text);
