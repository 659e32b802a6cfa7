#include "word_root_table.h"

#include "stop_file.h"
#include "text_line.h"
#include "xmsg.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {
constexpr std::int64_t kHeaderSize = 24;

// The sign of memcmp over keys of a few bytes, eight at a time as numbers: the load's order
// check and the lookup compare tens of thousands of keys, where a call each shows.
int CompareKeyBytes(const char *a, const char *b, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) {
                x = __builtin_bswap64(x);
                y = __builtin_bswap64(y);
            }
            return x < y ? -1 : 1;
        }
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    return 0;
}

std::unique_ptr<WordRootTable> &Slot();
} // namespace

WordRootTable::WordRootTable()
    : m_file(std::make_unique<DatabaseFile>("w2r.bin"))
{
}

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

bool WordRootTable::ReloadIfChanged()
{
    const auto &slot = Slot();
    if (!slot || !slot->m_file->ChangedOnDisk())
        return false;
    Reset();
    return true;
}

void WordRootTable::Invalid()
{
    throw dbxmsg(kInvalidText);
}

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
    // The table is read in place from the file's mapping (Load checked that it fits): nothing is
    // copied, and a one-shot search touches only the pages it looks at.
    const bool inMemory = bytes <= m_memoryLimit;
    if (inMemory) {
        // The order check below reads every entry: one read of the whole table, not a wait for
        // each of its pages.
        m_file->WillNeed(kHeaderSize, static_cast<std::int64_t>(bytes));
        const auto file = m_file->Bytes().subspan(static_cast<std::size_t>(kHeaderSize), bytes);
        m_table = std::span(reinterpret_cast<const char *>(file.data()), file.size());
    } else if (m_warning) {
        m_warning(kShortOfMemoryText);
    } else {
        std::fprintf(stderr, "Scrib: %s\n", kShortOfMemoryText);
    }
    // A sorted table is searched by halving, which answers the first of equal keys; keys out of
    // order get a hash index instead, so the lookup in memory finds them all. The binary search
    // of the file fallback may miss words near them, as any binary search would. Said once.
    const auto kw = static_cast<std::size_t>(m_keyWidth);
    std::int32_t misordered = 0;
    if (inMemory) {
        for (std::int32_t i = 1; i < m_entryCount; ++i) {
            const char *next = m_table.data() + std::size_t(i) * entrySize;
            if (CompareKeyBytes(next - entrySize, next, kw) > 0)
                ++misordered;
        }
    } else {
        std::string a;
        std::string b;
        for (std::int32_t i = 1; i < m_entryCount; ++i)
            if (EntryKey(i - 1, a).compare(EntryKey(i, b)) > 0)
                ++misordered;
    }
    if (misordered > 0)
        std::fprintf(stderr, "Scrib: %s: %d key%s out of order\n", m_file->Path().c_str(), misordered,
            misordered == 1 ? "" : "s");
    // The constant-time index costs some 40 bytes an entry: only for tables of sane size.
    constexpr std::int32_t kMaxIndexedEntries = 4 * 1024 * 1024;
    if (inMemory && misordered > 0 && m_entryCount <= kMaxIndexedEntries) {
        std::size_t slots = 16;
        while (slots < static_cast<std::size_t>(m_entryCount) * 2)
            slots *= 2;
        m_slots.assign(slots, -1);
        const std::size_t mask = slots - 1;
        for (std::int32_t i = 0; i < m_entryCount; ++i) {
            const char *key = m_table.data() + std::size_t(i) * entrySize;
            for (std::size_t h = HashKey(std::string_view(key, kw)) & mask;; h = (h + 1) & mask) {
                const std::int32_t slot = m_slots[h];
                if (slot < 0) {
                    m_slots[h] = i;
                    break;
                }
                if (std::memcmp(m_table.data() + std::size_t(slot) * entrySize, key, kw) == 0)
                    break; // an equal key already indexed: the first one answers
            }
        }
    }
    m_held = inMemory && m_entryCount > 0 && (misordered == 0 || !m_slots.empty());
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

std::size_t WordRootTable::HashKey(std::string_view padded) const
{
    // FNV-1a: keys are short, and this keeps the probe sequence the same on every platform.
    std::uint64_t h = 14695981039346656037ULL;
    for (char c : padded) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
}

std::int32_t WordRootTable::FindEntry(const char *padded) const
{
    const auto kw = static_cast<std::size_t>(m_keyWidth);
    const auto entrySize = kw + static_cast<std::size_t>(m_valueWidth);
    if (m_slots.empty()) {
        // Sorted: the first entry not below the key, the first of equal keys as the index has.
        std::int32_t low = 0;
        std::int32_t high = m_entryCount;
        while (low < high) {
            const std::int32_t mid = low + (high - low) / 2;
            if (CompareKeyBytes(m_table.data() + std::size_t(mid) * entrySize, padded, kw) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        const bool equal
            = low < m_entryCount && CompareKeyBytes(m_table.data() + std::size_t(low) * entrySize, padded, kw) == 0;
        return equal ? low : -1;
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t h = HashKey(std::string_view(padded, kw)) & mask;; h = (h + 1) & mask) {
        const std::int32_t slot = m_slots[h];
        if (slot < 0 || std::memcmp(m_table.data() + std::size_t(slot) * entrySize, padded, kw) == 0)
            return slot;
    }
}

std::optional<std::string_view> WordRootTable::FindRoot(std::string_view key)
{
    Load();
    if (!m_held || key.size() > static_cast<std::size_t>(m_keyWidth))
        return std::nullopt;
    m_padded.assign(key);
    m_padded.resize(static_cast<std::size_t>(m_keyWidth), '\0');
    const std::int32_t entry = FindEntry(m_padded.data());
    if (entry < 0)
        return std::nullopt;
    return EntryValueView(entry);
}

std::string_view WordRootTable::EntryValueView(std::int32_t i) const
{
    const auto kw = static_cast<std::size_t>(m_keyWidth);
    const auto entrySize = kw + static_cast<std::size_t>(m_valueWidth);
    const std::string_view value(
        m_table.data() + std::size_t(i) * entrySize + kw, static_cast<std::size_t>(m_valueWidth));
    return value.substr(0, strnlen(value.data(), value.size()));
}

std::uint64_t WordRootTable::HashRoot(std::string_view root)
{
    // Upper case first: roots are matched ignoring case.
    std::uint64_t h = 14695981039346656037ULL;
    for (char c : root) {
        h ^= static_cast<unsigned char>(ToUpperAscii(c));
        h *= 1099511628211ULL;
    }
    return h;
}

void WordRootTable::KeysOfRoot(std::string_view root, std::vector<std::string_view> &keys)
{
    keys.clear();
    Load();
    if (!m_held)
        return;
    const auto kw = static_cast<std::size_t>(m_keyWidth);
    const auto entrySize = kw + static_cast<std::size_t>(m_valueWidth);
    // A scan of the table costs a small part of building the reverse index, so the first roots
    // are found by a scan each, remembered for repeated asks (a search asks once per
    // publication); the index is built once that many scans have cost about as much (a viewer
    // asking for root after root).
    constexpr std::size_t kScansBeforeIndex = 16;
    if (m_byRoot.empty()) {
        const std::string upper = ToUpperAscii(root);
        auto it = m_scannedRoots.find(upper);
        if (it == m_scannedRoots.end() && m_scannedRoots.size() < kScansBeforeIndex)
            it = m_scannedRoots.emplace(upper, ScanForRoot(upper)).first;
        if (it != m_scannedRoots.end()) {
            for (const std::int32_t entry : it->second)
                keys.emplace_back(m_table.data() + std::size_t(entry) * entrySize, kw);
            return;
        }
        m_scannedRoots.clear();
    }
    if (m_byRoot.empty()) {
        // Only the entry FindRoot answers for its key (the first of equal keys): each occupied
        // slot of the hash index, or in a sorted table each entry whose key differs from the
        // one before; later duplicates never appear here.
        m_byRoot.reserve(static_cast<std::size_t>(m_entryCount));
        if (!m_slots.empty()) {
            for (const std::int32_t entry : m_slots)
                if (entry >= 0)
                    m_byRoot.emplace_back(HashRoot(EntryValueView(entry)), entry);
        } else {
            for (std::int32_t i = 0; i < m_entryCount; ++i) {
                const char *key = m_table.data() + std::size_t(i) * entrySize;
                if (i == 0 || std::memcmp(key - entrySize, key, kw) != 0)
                    m_byRoot.emplace_back(HashRoot(EntryValueView(i)), i);
            }
        }
        std::sort(m_byRoot.begin(), m_byRoot.end());
    }
    const std::uint64_t h = HashRoot(root);
    auto it = std::lower_bound(m_byRoot.begin(), m_byRoot.end(), std::pair<std::uint64_t, std::int32_t>(h, -1));
    for (; it != m_byRoot.end() && it->first == h; ++it)
        if (EqualsNoCase(EntryValueView(it->second), root))
            keys.emplace_back(m_table.data() + std::size_t(it->second) * entrySize, kw);
}

std::vector<std::int32_t> WordRootTable::ScanForRoot(std::string_view upperRoot) const
{
    // In entry order, as the index answers; of equal keys only the first, the one FindRoot
    // answers (adjacent in a sorted table; through the hash index in an unsorted one).
    std::vector<std::int32_t> entries;
    const auto kw = static_cast<std::size_t>(m_keyWidth);
    const auto entrySize = kw + static_cast<std::size_t>(m_valueWidth);
    const char first = upperRoot.empty() ? '\0' : upperRoot[0];
    for (std::int32_t i = 0; i < m_entryCount; ++i) {
        const char *key = m_table.data() + std::size_t(i) * entrySize;
        if (ToUpperAscii(key[kw]) != first || !EqualsNoCase(EntryValueView(i), upperRoot))
            continue;
        if (m_slots.empty() ? i > 0 && std::memcmp(key - entrySize, key, kw) == 0 : FindEntry(key) != i)
            continue;
        entries.push_back(i);
    }
    return entries;
}

std::string WordRootTable::RootOf(std::string_view word, bool *found)
{
    std::string key = WordRootKey(word);
    Load();
    if (m_held) {
        const auto root = FindRoot(key);
        if (found)
            *found = root.has_value();
        return root ? std::string(*root) : key;
    }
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

std::string RootOf(std::string_view word, bool *found)
{
    return WordRootTable::Instance().RootOf(word, found);
}

namespace {
std::unique_ptr<WordRootTable> &Slot()
{
    static std::unique_ptr<WordRootTable> table;
    return table;
}
} // namespace
