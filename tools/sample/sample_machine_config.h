#pragma once
// The machine settings of the sample archive: every sample disc marked as owned, so the viewer
// shows the sample's pages without asking for discs.

#include "sample_specs.h"

#include <string>
#include <vector>

/// Writes (or updates) machine.ini of the configuration directory `configDir` through the
/// registry: "AutoCD" = 1, and every disc of every title owned. Other values already in the
/// file are kept. Throws xmsg when the file cannot be written.
void WriteMachineConfig(const std::string &configDir, const std::vector<SampleTitle> &titles);
