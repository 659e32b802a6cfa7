#pragma once
// The sample archive: two publications with their discs' page images and a config directory
// that marks every sample disc as owned.
//
//   OUT/db/RCM.DAT, OUT/db/HBT.DAT (+ the word files)   the database directory
//   OUT/db-src/RCM.cat, OUT/db-src/HBT.cat            their catalogue texts (scrib-tool mkdb)
//   OUT/discs/<LABEL>/<Part::ImageFileName>            one page image per page
//   OUT/config/machine.ini                             AutoCD and the owned discs
//   OUT/page-truth.tsv                                 the text drawn on every page (for scoring OCR)

#include "sample_specs.h"

#include <cstdint>
#include <string>
#include <vector>

struct SampleSummary {
    int publications = 0;
    int records = 0;
    int pages = 0;
    int jpegPages = 0;
    std::uint64_t imageBytes = 0; ///< total size of the page images written
    /// The true text of the pages drawn (SampleTruthLines of each, in job order).
    std::string truth;
};

/// Writes OUT/db, OUT/db-src, OUT/discs/<LABEL>/... and OUT/config/machine.ini. Throws xmsg on
/// failure. Call from the main thread: when the process has no QGuiApplication, one is made
/// for the duration on the offscreen platform (fonts need it; no display is used).
SampleSummary WriteSampleArchive(const std::string &outDir);

/// Writes the master files of `titles` (and the word files) into `dbDir` and their catalogue
/// texts into `sourceDir` (skipped when empty). Adds the word sections first.
void WriteSampleDatabase(std::vector<SampleTitle> &titles, const std::string &dbDir, const std::string &sourceDir);

/// Writes the page images of one issue below `discsDir`/<disc label>/ with worker threads and
/// returns what was written. Same threading rule as WriteSampleArchive.
SampleSummary WriteIssuePages(const SampleTitle &title, std::size_t issue, const std::string &discsDir);

/// Where a page's image file goes below `discsDir` (the .jpg name for JPEG pages).
std::string SamplePagePath(const std::string &discsDir, const SampleIssue &issue, const SamplePage &page);
