#pragma once
// The machine settings of the sample archive: every sample disc marked as owned, so the viewer
// shows the sample's pages without asking for discs.

#include "sample_specs.h"

#include <string>
#include <vector>

/// Writes (or updates) the QSettings INI file `path`: "AutoCD" = 1 under [General], and for
/// every disc of every title "<SHORT NAME>/Disks/<LABEL>" = 1. Other values already in the
/// file are kept. Throws xmsg when the file cannot be written.
void WriteMachineConfig(const std::string &path, const std::vector<SampleTitle> &titles);
