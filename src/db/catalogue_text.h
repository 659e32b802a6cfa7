#pragma once
// The plain-text catalogue that `scrib-tool mkdb` turns into a master file (the format is
// described in docs/catalogue-format.md).

#include "master_writer.h"

#include <string>
#include <string_view>

/// Parses catalogue text; `source` names it in error texts ("FILE:LINE: reason", as xmsg).
/// Also returns the master file name given by its "file" line (empty when there is none).
MasterSpec ParseCatalogueText(std::string_view text, const std::string &source, std::string *fileName = nullptr);

/// Writes a master file's input back as catalogue text (the sample archive ships its sources this way).
std::string FormatCatalogueText(const MasterSpec &spec, const std::string &fileName);
