/*
 * Reads the stop list once through the word-root table's file and answers tests from a hash set of
 * upper-case words. The table has to be loaded first, since it supplies both the file and the
 * list's offset; Load sees to that, and both queries call Load. The vector keeps file order and
 * duplicates, while the set serves the lookups. ParseStopWords applies the same line rules to text
 * in memory.
 */
#include "stop_file.h"

#include "text_line.h"
#include "word_root_table.h"
#include "xmsg.h"

StopFile &StopFile::Instance()
{
    static StopFile stop;
    return stop;
}

void StopFile::Reset()
{
    m_loaded = false;
    m_words.clear();
    m_set.clear();
}

void StopFile::Load()
{
    if (m_loaded)
        return;
    WordRootTable &table = WordRootTable::Instance();
    table.Load();
    DatabaseFile &file = table.File();
    if (!file.IsOpen())
        file.Open();
    const std::int64_t offset = table.StopListOffset();
    std::int32_t count = 0;
    if (offset < 0 || offset > file.Size())
        throw dbxmsg(WordRootTable::kInvalidText);
    file.Seek(offset);
    // Each counted line takes at least one byte, so a count above the bytes left after the
    // four-byte count means damage.
    if (!file.ReadInt32(count) || count < 0 || count > file.Size() - offset - 4)
        throw dbxmsg(WordRootTable::kInvalidText);
    std::vector<std::string> words;
    std::string line;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!file.Gets(line))
            throw dbxmsg(WordRootTable::kInvalidText);
        const std::string_view word = TrimLine(line);
        // Comments and empty lines still use up one of the count.
        if (word.empty() || word.front() == '#')
            continue;
        words.push_back(ToUpperAscii(word));
    }
    // Stored only after the whole list was read: a failed load leaves m_loaded false, and the next
    // call tries again.
    m_words = std::move(words);
    m_set = std::unordered_set<std::string>(m_words.begin(), m_words.end());
    m_loaded = true;
}

bool StopFile::IsStopWord(std::string_view word)
{
    Load();
    if (m_set.empty())
        return false;
    return m_set.count(ToUpperAscii(word)) != 0;
}

const std::vector<std::string> &StopFile::Words()
{
    Load();
    return m_words;
}

bool IsStopWord(std::string_view word)
{
    return StopFile::Instance().IsStopWord(word);
}

std::vector<std::string> ParseStopWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = TrimLine(text.substr(pos, end - pos));
        pos = end + 1;
        if (!word.empty() && word.front() != '#')
            words.push_back(ToUpperAscii(word));
    }
    return words;
}
