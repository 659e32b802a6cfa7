#include "sample_word_sections.h"

std::vector<SampleDbFile> AddWordSections(std::vector<SampleTitle> &titles)
{
    // The word-index builder (word roots, stop words, frequencies) plugs in here.
    (void)titles;
    return {};
}
