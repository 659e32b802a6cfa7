#pragma once
// The word indexer of the database writer: builds w2r.bin (first-10-letter keys -> roots from
// the Snowball English stemmer, and the stop list) and fills each MasterSpec's frequency and
// word index lists, so that what is indexed is exactly what RecSearch looks up.

#include "master_writer.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SnowballStemmer;

/// The built-in English stop list (upper case).
const std::vector<std::string> &DefaultStopWords();

/// The bytes of a w2r.bin file: the table (sorted here by key bytes; keys and values are
/// written as given) and the stop list. Key width 10, value width the longest value (at
/// least 1). Throws xmsg for a key longer than 10 or an empty key or value.
std::string BuildW2RFile(
    std::vector<std::pair<std::string, std::string>> table, const std::vector<std::string> &stopWords);

class WordIndexer {
public:
    explicit WordIndexer(std::vector<std::string> stopWords = DefaultStopWords());
    ~WordIndexer();
    WordIndexer(const WordIndexer &) = delete;
    WordIndexer &operator=(const WordIndexer &) = delete;

    /// Pass 1: adds the key of every indexed word of the master file's records to the table.
    void Collect(const MasterSpec &spec);
    /// Pass 2: replaces the master file's frequency and word index lists with those of its records,
    /// using the table collected so far. Every spec indexed must have been collected.
    void Index(MasterSpec &spec) const;
    /// The w2r.bin bytes of the table collected so far and the stop list.
    std::string W2RBytes() const;

    /// The root under which `word` is indexed: RootOf's lookup on this table.
    std::string Root(std::string_view word) const;
    /// The words of a text that survive all filters (numbers, stop words, one-letter tokens).
    std::vector<std::string> IndexedWords(std::string_view text) const;
    bool IsStopWord(std::string_view word) const;

    const std::map<std::string, std::string> &Table() const { return m_table; }
    const std::vector<std::string> &StopWords() const { return m_stopWords; }

private:
    std::string Stem(const std::string &key) const;

    std::unique_ptr<SnowballStemmer> m_stemmer;
    std::vector<std::string> m_stopWords;
    std::map<std::string, std::string> m_table; ///< key (first 10 letters, upper) -> root
};

/// Both passes over every spec: fills their word sections and returns the w2r.bin bytes.
std::string IndexCatalogues(
    std::span<MasterSpec> specs, const std::vector<std::string> &stopWords = DefaultStopWords());
