#pragma once
// Which settings values QSettings would decode as typed data rather than read as text. The
// program writes only text and numbers; a value in the "@Variant(...)" or "@ByteArray(...)"
// form makes QSettings run QDataStream (or an image decoder) over whatever the file holds, so a
// file with one is taken as damaged before QSettings ever parses it.

#include <string_view>

/// Whether the raw text after "key=" holds, as QSettings unescapes it (quotes, backslash
/// escapes, comma-separated lists), an element in one of QSettings' typed forms.
bool HoldsTypedIniValue(std::string_view rawValue);

/// Whether a line of a settings file ends in an escape that joins the next line to it. The
/// program never writes one; a joined line could hide a typed value from a check line by line.
bool ContinuesOnNextLine(std::string_view line);
