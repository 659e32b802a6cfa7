#pragma once
// The word roots of the page-text index: the same roots the title search uses. A token is
// looked up in w2r.bin (RootOf); a token w2r.bin does not know (no title has it) gets the
// root the database writer would have given it, the Snowball root of its key. The writer of
// the index and the query both root through this class, so a plural on the page and a
// singular in the query meet under one root.

#include "snowball_stemmer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// Roots are stored in fields of this many bytes; longer roots are cut to it.
inline constexpr std::size_t kPageRootWidth = 16;

class PageWordRoots {
public:
    /// Uses the program-wide w2r.bin and stop list of the database directory (loaded on
    /// first use; a missing or damaged file throws its file error).
    PageWordRoots() = default;

    /// Calls `f(root)` for every indexed token of a recognised word or a query text: the
    /// tokens of the title search's splitting (periods and delimiters), leaving out tokens
    /// shorter than 2 characters and stop words. Numbers stay: part numbers are searched.
    template <class F> void ForEachRoot(std::string_view text, F &&f)
    {
        std::string scratch;
        ForEachTokenOf(text, scratch, [&](std::string_view token) { f(RootOfToken(token)); });
    }

    /// The root of one token (cut to kPageRootWidth bytes).
    std::string RootOfToken(std::string_view token);

private:
    void ForEachTokenOf(std::string_view text, std::string &scratch, const std::function<void(std::string_view)> &f);

    /// Made for the first token w2r.bin does not know (the stemmer library is loaded then).
    std::unique_ptr<SnowballStemmer> m_stemmer;
};
