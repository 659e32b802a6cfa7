#pragma once
// The drives scrib-tool print looks for the disc in, found as the viewer finds its drives.
// Nobody can be asked to insert a disc: one that is in no drive is an error naming its label.

#include "print_discs.h"

#include <memory>
#include <optional>
#include <string>

/// `configDir`: the settings folder (machine.ini: AutoCD, CD), the viewer's when none.
/// `discFolders`: a folder whose subfolders are disc folders, instead of the viewer's sources.
std::unique_ptr<PrintDiscs> MakeToolPrintDiscs(
    const std::optional<std::string> &configDir, const std::optional<std::string> &discFolders);
