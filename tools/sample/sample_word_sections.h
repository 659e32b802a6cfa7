#pragma once
// The one place where the search engine's data joins the sample database. The archive writer
// calls AddWordSections on the finished catalogue, right before the master files are built.

#include "sample_specs.h"

#include <string>
#include <vector>

/// A further file of the database directory, written beside the master files.
struct SampleDbFile {
    std::string name; ///< bare file name, such as w2r.bin
    std::string bytes;
};

/// Fills the word sections (MasterSpec::frequencies, MasterSpec::wordIndex) of every title
/// from its records' title and keyword words, and returns the shared files the word search
/// needs (w2r.bin). Until the word-index builder is linked in, the sections stay empty
/// (count 0) and no file is added.
std::vector<SampleDbFile> AddWordSections(std::vector<SampleTitle> &titles);
