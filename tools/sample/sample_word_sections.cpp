#include "sample_word_sections.h"

#include "word_indexer.h"

std::vector<SampleDbFile> AddWordSections(std::vector<SampleTitle> &titles)
{
    // One word-root table over every title, so each master file is indexed with the table that
    // is written beside it.
    WordIndexer indexer;
    for (const auto &t : titles)
        indexer.Collect(t.spec);
    for (auto &t : titles)
        indexer.Index(t.spec);
    return { { "w2r.bin", indexer.W2RBytes() } };
}
