/*
 * Turns record titles and keywords into word roots, in two passes that share one key-to-root
 * table. Collect stems each new key into the table; Index then looks the roots up and fills a
 * spec's frequency and word index lists. Both passes take their words from IndexedWords, so they
 * apply the same filters. BuildW2RFile writes the table and the stop list as bytes, and
 * IndexCatalogues runs the whole sequence.
 */
#include "word_indexer.h"

#include "rec.h"
#include "snowball_stemmer.h"
#include "stop_file.h"
#include "text_line.h"
#include "word_list.h"
#include "word_root_table.h"
#include "xmsg.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

const std::vector<std::string> &DefaultStopWords()
{
    // Parsed on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<std::string> words = ParseStopWords(
        "A\nABOUT\nABOVE\nAFTER\nAGAIN\nAGAINST\nALL\nAM\nAN\nAND\nANY\nARE\nAS\nAT\nBE\nBECAUSE\nBEEN\n"
        "BEFORE\nBEING\nBELOW\nBETWEEN\nBOTH\nBUT\nBY\nCAN\nCOULD\nDID\nDO\nDOES\nDOING\nDOWN\nDURING\nEACH\n"
        "FEW\nFOR\nFROM\nFURTHER\nHAD\nHAS\nHAVE\nHAVING\nHE\nHER\nHERE\nHERS\nHERSELF\nHIM\nHIMSELF\nHIS\n"
        "HOW\nI\nIF\nIN\nINTO\nIS\nIT\nITS\nITSELF\nJUST\nME\nMORE\nMOST\nMY\nMYSELF\nNO\nNOR\nNOT\nNOW\nOF\n"
        "OFF\nON\nONCE\nONLY\nOR\nOTHER\nOUR\nOURS\nOURSELVES\nOUT\nOVER\nOWN\nSAME\nSHE\nSHOULD\nSO\nSOME\n"
        "SUCH\nTHAN\nTHAT\nTHE\nTHEIR\nTHEIRS\nTHEM\nTHEMSELVES\nTHEN\nTHERE\nTHESE\nTHEY\nTHIS\nTHOSE\n"
        "THROUGH\nTO\nTOO\nUNDER\nUNTIL\nUP\nVERY\nWAS\nWE\nWERE\nWHAT\nWHEN\nWHERE\nWHICH\nWHILE\nWHO\n"
        "WHOM\nWHY\nWILL\nWITH\nWOULD\nYOU\nYOUR\nYOURS\nYOURSELF\nYOURSELVES\n");
    return words;
}

std::string BuildW2RFile(
    std::vector<std::pair<std::string, std::string>> table, const std::vector<std::string> &stopWords)
{
    constexpr std::size_t keyWidth = WordRootTable::kKeyLength;
    std::size_t valueWidth = 1;
    for (const auto &[key, value] : table) {
        if (key.empty() || key.size() > keyWidth)
            throw xmsg("w2r.bin key must have 1 to 10 characters: " + key);
        if (value.empty() || key.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
            throw xmsg("w2r.bin entry without a root: " + key);
        // Every value is padded to the longest one, which gives all entries the same size.
        valueWidth = std::max(valueWidth, value.size());
    }
    // Byte order of zero-padded keys is the order of the unpadded strings.
    std::sort(table.begin(), table.end());
    std::string out = "W2R\n";
    AppendInt32(out, 0); // reserved
    // The magic and the reserved number take 8 bytes, so the offset is patched at byte 8. The
    // header is 24 bytes long: three entries with a value width of 7 take 3 * 17 = 51 bytes and
    // put the stop list at 75.
    const std::size_t stopAt = out.size();
    AppendInt32(out, 0); // stop-list offset, patched below
    AppendInt32(out, static_cast<std::int32_t>(table.size()));
    AppendInt32(out, static_cast<std::int32_t>(keyWidth));
    AppendInt32(out, static_cast<std::int32_t>(valueWidth));
    for (const auto &[key, value] : table) {
        out += key;
        out.append(keyWidth - key.size(), '\0');
        out += value;
        out.append(valueWidth - value.size(), '\0');
    }
    // Tested before the size is narrowed to the 32-bit offset, which could not hold a larger one.
    if (out.size() > 0x7fffffff)
        throw xmsg("w2r.bin larger than 2 GiB");
    std::string offset;
    AppendInt32(offset, static_cast<std::int32_t>(out.size()));
    out.replace(stopAt, 4, offset);
    AppendInt32(out, static_cast<std::int32_t>(stopWords.size()));
    for (const auto &w : stopWords) {
        // A line end inside a word would split it in two for the reader and make the count wrong.
        if (w.find_first_of("\r\n") != std::string::npos)
            throw xmsg("stop word contains a line end");
        out += w;
        out += '\n';
    }
    return out;
}

WordIndexer::WordIndexer(std::vector<std::string> stopWords)
    : m_stemmer(std::make_unique<SnowballStemmer>())
    , m_stopWords(std::move(stopWords))
{
    // IsStopWord compares exactly after folding its argument, so the list must be in upper case
    // too.
    for (auto &w : m_stopWords)
        w = ToUpperAscii(w);
}

WordIndexer::~WordIndexer() = default;

bool WordIndexer::IsStopWord(std::string_view word) const
{
    const std::string upper = ToUpperAscii(word);
    return std::find(m_stopWords.begin(), m_stopWords.end(), upper) != m_stopWords.end();
}

std::vector<std::string> WordIndexer::IndexedWords(std::string_view text) const
{
    WordList list;
    // The test uses this object's list, so the words dropped here match the stop list that
    // W2RBytes writes.
    SplitWordsWith(text, kDropAll, list, [this](std::string_view w) { return IsStopWord(w); });
    return std::move(list.Words());
}

// The root is a function of the key alone: every word RootOf cannot tell apart (the same first
// 10 letters) gets the same root, whatever set of catalogues the table was built from.
std::string WordIndexer::Stem(const std::string &key) const
{
    return m_stemmer->Root(key);
}

void WordIndexer::Collect(const MasterSpec &spec)
{
    for (const auto &line : spec.records) {
        Rec rec;
        if (!rec.Parse(0, line))
            continue;
        for (const std::string_view text : { std::string_view(rec.Title()), std::string_view(rec.Keywords()) })
            for (const auto &word : IndexedWords(text)) {
                // Words that share a key are stemmed once; a key already in the table, from this
                // or an earlier spec, is skipped.
                std::string key = WordRootKey(word);
                // A zero byte cannot be stored in a zero-padded key.
                if (key.find('\0') != std::string::npos || m_table.count(key))
                    continue;
                std::string root = Stem(key);
                m_table.emplace(std::move(key), std::move(root));
            }
    }
}

// A word whose key was not collected is its own root, cut and folded as WordRootKey does it. This
// is why Index needs the spec collected first: otherwise inflected forms would stay apart.
std::string WordIndexer::Root(std::string_view word) const
{
    std::string key = WordRootKey(word);
    if (key.size() > WordRootTable::kKeyLength)
        return key;
    auto it = m_table.find(key);
    return it == m_table.end() ? key : it->second;
}

void WordIndexer::Index(MasterSpec &spec) const
{
    // Cleared first, so indexing a spec again replaces its lists instead of adding to them.
    spec.frequencies.clear();
    spec.wordIndex.clear();
    std::map<std::string, std::int32_t> frequency;
    for (std::size_t i = 0; i < spec.records.size(); ++i) {
        Rec rec;
        if (!rec.Parse(0, spec.records[i]))
            continue;
        std::vector<std::string> roots;
        for (const std::string_view text : { std::string_view(rec.Title()), std::string_view(rec.Keywords()) })
            for (const auto &word : IndexedWords(text)) {
                std::string root = Root(word);
                // Collect left such keys out of the table, so Root gives them back with their zero
                // byte; they are not indexed.
                if (root.find('\0') != std::string::npos)
                    continue;
                // A root counts once per record, however many words of the title and keywords lead
                // to it. If two words of a record share a root, its frequency grows by 1, not 2.
                if (std::find(roots.begin(), roots.end(), root) == roots.end())
                    roots.push_back(std::move(root));
            }
        for (auto &root : roots) {
            ++frequency[root];
            // Here i is the position in spec.records, where records that fail to parse still
            // count, so later numbers do not shift. Entries come out by record, then by a root's
            // first appearance in it. The root is moved only after the frequency map has used it.
            spec.wordIndex.push_back({ i, std::move(root) });
        }
    }
    // The map hands the roots over in byte order, each with its number of records.
    spec.frequencies.reserve(frequency.size());
    for (auto &[root, count] : frequency)
        spec.frequencies.push_back({ count, root });
}

std::string WordIndexer::W2RBytes() const
{
    std::vector<std::pair<std::string, std::string>> table(m_table.begin(), m_table.end());
    return BuildW2RFile(std::move(table), m_stopWords);
}

std::string IndexCatalogues(std::span<MasterSpec> specs, const std::vector<std::string> &stopWords)
{
    // Every spec is collected before the first is indexed, so all of them are looked up in the
    // same finished table, the one written to the returned bytes.
    WordIndexer indexer(stopWords);
    for (const auto &spec : specs)
        indexer.Collect(spec);
    for (auto &spec : specs)
        indexer.Index(spec);
    return indexer.W2RBytes();
}
