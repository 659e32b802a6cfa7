#include "word_root_table.h"

#include "stop_file.h"
#include "text_line.h"
#include "xmsg.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
constexpr std::int64_t kHeaderSize = 24;

std::unique_ptr<WordRootTable> &Slot();
} // namespace

WordRootTable::WordRootTable() : m_file(std::make_unique<DatabaseFile>("w2r.bin")) {}

WordRootTable &WordRootTable::Instance()
{
    auto &slot = Slot();
    if (!slot)
        slot.reset(new WordRootTable());
    return *slot;
}

void WordRootTable::Reset()
{
    auto &slot = Slot();
    WarningHandler warning;
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    if (slot) {
        warning = std::move(slot->m_warning);
        limit = slot->m_memoryLimit;
    }
    slot.reset(new WordRootTable());
    slot->m_warning = std::move(warning);
    slot->m_memoryLimit = limit;
    StopFile::Instance().Reset();
}

void WordRootTable::Invalid() { throw dbxmsg(kInvalidText); }

void WordRootTable::Load()
{
    if (m_loaded)
        return;
    if (!m_file->IsOpen())
        m_file->Open();
    m_file->Seek(0);
    std::string line;
    if (!m_file->Gets(line) || line != "W2R\n")
        Invalid();
    std::int32_t fields[5] = {};
    for (auto &f : fields)
        if (!m_file->ReadInt32(f))
            Invalid();
    m_reserved = fields[0];
    m_stopOffset = fields[1];
    m_entryCount = fields[2];
    m_keyWidth = fields[3];
    m_valueWidth = fields[4];
    // Every width and count is checked against the file before anything is allocated.
    if (m_entryCount < 0 || m_keyWidth <= 0 || m_valueWidth <= 0)
        Invalid();
    const std::int64_t entrySize = std::int64_t(m_keyWidth) + m_valueWidth;
    if (entrySize > m_file->Size() || std::int64_t(m_entryCount) * entrySize > m_file->Size() - kHeaderSize)
        Invalid();
    ReadTable();
    m_loaded = true;
}

void WordRootTable::ReadTable()
{
    const auto entrySize = static_cast<std::size_t>(m_keyWidth) + static_cast<std::size_t>(m_valueWidth);
    const std::size_t bytes = static_cast<std::size_t>(m_entryCount) * entrySize;
    bool inMemory = bytes <= m_memoryLimit;
    if (inMemory) {
        try {
            m_table.resize(bytes);
            m_file->Seek(kHeaderSize);
            if (m_file->Read(std::as_writable_bytes(std::span(m_table))) != bytes)
                inMemory = false;
        } catch (const std::bad_alloc &) {
            inMemory = false;
        }
    }
    if (!inMemory) {
        std::vector<char>().swap(m_table);
        if (m_warning)
            m_warning(kShortOfMemoryText);
        else
            std::fprintf(stderr, "Scrib: %s\n", kShortOfMemoryText);
    }
    // A table out of order would make the binary search miss words silently: refuse it.
    std::string a;
    std::string b;
    for (std::int32_t i = 1; i < m_entryCount; ++i) {
        const std::string_view prev = EntryKey(i - 1, a);
        const std::string_view next = EntryKey(i, b);
        if (prev.compare(next) > 0)
            Invalid();
    }
    if (inMemory)
        m_file->Close(); // the stop list reopens it
}

std::string_view WordRootTable::FileEntry(std::int32_t i, std::string &scratch)
{
    const auto entrySize = static_cast<std::size_t>(m_keyWidth) + static_cast<std::size_t>(m_valueWidth);
    if (!m_file->IsOpen())
        m_file->Open();
    scratch.resize(entrySize);
    m_file->Seek(kHeaderSize + std::int64_t(i) * std::int64_t(entrySize));
    if (m_file->Read(std::as_writable_bytes(std::span(scratch))) != entrySize)
        Invalid();
    return scratch;
}

std::string_view WordRootTable::EntryKey(std::int32_t i, std::string &scratch)
{
    const auto entrySize = static_cast<std::size_t>(m_keyWidth) + static_cast<std::size_t>(m_valueWidth);
    if (!m_table.empty())
        return std::string_view(m_table.data() + std::size_t(i) * entrySize, static_cast<std::size_t>(m_keyWidth));
    return FileEntry(i, scratch).substr(0, static_cast<std::size_t>(m_keyWidth));
}

std::string WordRootTable::EntryValue(std::int32_t i)
{
    const auto entrySize = static_cast<std::size_t>(m_keyWidth) + static_cast<std::size_t>(m_valueWidth);
    std::string scratch;
    const std::string_view entry = !m_table.empty()
                                       ? std::string_view(m_table.data() + std::size_t(i) * entrySize, entrySize)
                                       : FileEntry(i, scratch);
    const std::string_view value = entry.substr(static_cast<std::size_t>(m_keyWidth));
    return std::string(value.substr(0, strnlen(value.data(), value.size())));
}

std::string WordRootTable::RootOf(std::string_view word, bool *found)
{
    std::string key = WordRootKey(word);
    Load();
    if (found)
        *found = false;
    if (key.size() > static_cast<std::size_t>(m_keyWidth))
        return key;
    // Keys are zero-padded to the key width, so compare against the padded key: byte order of
    // the padded entries is the table's order.
    std::string padded = key;
    padded.resize(static_cast<std::size_t>(m_keyWidth), '\0');
    std::int32_t low = 0;
    std::int32_t high = m_entryCount;
    std::string scratch;
    while (low < high) {
        const std::int32_t mid = low + (high - low) / 2;
        if (EntryKey(mid, scratch).compare(padded) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < m_entryCount && EntryKey(low, scratch) == std::string_view(padded)) {
        if (found)
            *found = true;
        return EntryValue(low);
    }
    return key;
}

std::string WordRootKey(std::string_view word)
{
    return ToUpperAscii(word.substr(0, WordRootTable::kKeyLength));
}

std::string RootOf(std::string_view word, bool *found) { return WordRootTable::Instance().RootOf(word, found); }

namespace {
std::unique_ptr<WordRootTable> &Slot()
{
    static std::unique_ptr<WordRootTable> table;
    return table;
}
} // namespace
