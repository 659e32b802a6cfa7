#pragma once
// The program-wide stop list, read from the end of w2r.bin on the first stop-word test.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class StopFile {
public:
    static StopFile &Instance();

    /// Loads the list once (loading w2r.bin first when needed). Throws dbxmsg
    /// "w2r.bin invalid" for a damaged list.
    void Load();
    /// True when some stop word equals `word` ignoring case.
    bool IsStopWord(std::string_view word);
    /// The stop words, upper case, in file order.
    const std::vector<std::string> &Words();

    /// Forgets the list (tests).
    void Reset();

private:
    StopFile() = default;
    bool m_loaded = false;
    std::vector<std::string> m_words;
    std::unordered_set<std::string> m_set;
};

/// StopFile::Instance().IsStopWord.
bool IsStopWord(std::string_view word);

/// The stop words of a stop-list text: one per line, trimmed; empty lines and lines starting
/// with "#" are comments. Upper case.
std::vector<std::string> ParseStopWords(std::string_view text);
