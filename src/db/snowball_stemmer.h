#pragma once
// The English Snowball stemmer behind the writers' word roots: the title word index of the
// database writer and the page-text index both root their words with it, so a word that
// w2r.bin does not know still gets the root the writer would have given it.

#include <memory>
#include <string>
#include <string_view>

class SnowballStemmer {
public:
    /// Throws xmsg when the English stemmer is not available.
    SnowballStemmer();
    ~SnowballStemmer();
    SnowballStemmer(const SnowballStemmer &) = delete;
    SnowballStemmer &operator=(const SnowballStemmer &) = delete;

    /// The root of a word-root key (upper case, at most 10 characters): the English stem in
    /// upper case, or the key itself when the stem is empty or holds a zero byte. A function
    /// of the key alone. One object per thread: the stemmer keeps its scratch space inside.
    std::string Root(std::string_view key);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
