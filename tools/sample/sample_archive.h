#pragma once
// The sample archive: two publications with their discs' page images and a config directory
// that marks every sample disc as owned.

#include <string>

struct SampleSummary {
    int publications = 0;
    int records = 0;
    int pages = 0;
};

/// Writes OUT/db, OUT/discs/<LABEL>/... and OUT/config/machine.ini. Throws xmsg on failure.
SampleSummary WriteSampleArchive(const std::string &outDir);
