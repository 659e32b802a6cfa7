#pragma once
// Writes page-text index files: the pages' word blocks, the page table, and the postings of
// every root (the pages it occurs on, with the number of hits on each).

#include "page_text.h"
#include "page_word_roots.h"

#include <string>
#include <vector>

/// One page as stored: its table fields and its encoded word block.
struct StoredPage {
    PageKey key;
    std::int32_t width = 0;
    std::int32_t height = 0;
    PageSource source;
    std::uint32_t wordCount = 0;
    std::string block; ///< EncodePageWords
};

/// `page` with its words encoded in `version` (2, or 1 for files older readers take).
StoredPage StorePage(const PageText &page, std::uint32_t version = kWordsVersion2);

/// The bytes of an index of `version` holding `pages` (any order; for equal keys the last one
/// counts), their blocks encoded in that version. Roots come from `roots`. Throws xmsg when the
/// index would not fit the format.
std::string BuildPageTextIndex(
    std::vector<StoredPage> pages, PageWordRoots &roots, std::uint32_t version = kWordsVersion2);

/// BuildPageTextIndex written to `path` atomically (a temporary file, flushed, then renamed).
void WritePageTextIndex(const std::string &path, std::vector<StoredPage> pages, PageWordRoots &roots);
