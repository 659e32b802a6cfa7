#pragma once
// How stored values are read as the registry's two types, shared by the registry implementations.

#include <QVariant>

#include <cstdint>
#include <optional>

/// A DWORD from a stored value: an integer in 0..4294967295, or a text of 1 to 10 decimal
/// digits (blanks around it allowed) in that range. Anything else is the wrong type.
std::optional<std::uint32_t> DwordFromVariant(const QVariant &value);
/// A string from a stored value: a text; a list of texts (an unquoted INI value with commas)
/// joined again with ","; anything else is the wrong type.
std::optional<QString> StringFromVariant(const QVariant &value);
