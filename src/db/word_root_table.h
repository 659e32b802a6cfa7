#pragma once
// The program-wide word-root table of w2r.bin: maps the first 10 letters of a word (upper
// case) to the root form under which the word is indexed. The file also carries the stop list
// (StopFile). Loaded on first use, and again by the first search after the file changed on disk
// (an archive updated while the program runs); when the table cannot be held in memory its
// entries are read from the file as needed.

#include "database_file.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class WordRootTable {
public:
    /// The text of the dbxmsg for a damaged word-root file.
    static constexpr const char *kInvalidText = "w2r.bin invalid";
    /// The warning shown when the table cannot be held in memory.
    static constexpr const char *kShortOfMemoryText = "Warning: Short of memory";
    /// RootOf looks a word up by at most this many of its first characters.
    static constexpr std::size_t kKeyLength = 10;

    using WarningHandler = std::function<void(const std::string &)>;

    /// The one table of the program.
    static WordRootTable &Instance();

    /// The file object "w2r.bin" (resolved against the database directory at its first Open).
    /// The loaded table reads the file's bytes in place: reopen it or give it other contents
    /// only after Reset.
    DatabaseFile &File() { return *m_file; }

    /// Loads the header and the table on first use. Throws the "Open" file error when the file
    /// is missing and dbxmsg "w2r.bin invalid" when it is damaged. Keys out of order are
    /// accepted (said once on stderr).
    void Load();

    /// The root of `word`; `found` tells whether the table knew it. Words whose key is longer
    /// than the key width, and unknown words, answer the key itself.
    std::string RootOf(std::string_view word, bool *found = nullptr);

    /// The root of a key (already cut to 10 characters and in upper case) when the table holds
    /// it in memory: a view valid until Reset. None when the table does not know the key, or is
    /// read from the file.
    std::optional<std::string_view> FindRoot(std::string_view key);

    /// True when FindRoot answers from memory (after Load): the table is held, sorted or
    /// indexed.
    bool Indexed() const { return m_held; }
    /// The keys whose root FindRoot answers as `root` (ignoring case), each KeyWidth() bytes as
    /// stored (zero-padded), in no particular order; views valid until Reset. Empty unless
    /// Indexed(). The first calls scan the table; later ones use a reverse index built then,
    /// 16 bytes an indexed key.
    void KeysOfRoot(std::string_view root, std::vector<std::string_view> &keys);

    /// Where the stop list starts (after Load).
    std::int32_t StopListOffset() const { return m_stopOffset; }
    std::int32_t EntryCount() const { return m_entryCount; }
    std::int32_t KeyWidth() const { return m_keyWidth; }
    std::int32_t ValueWidth() const { return m_valueWidth; }
    /// False when the table is read from the file entry by entry.
    bool InMemory() const { return !m_table.empty() || (m_loaded && m_entryCount == 0); }

    /// Receives the short-of-memory warning (the viewer shows it in a message box). The default
    /// writes it to stderr.
    void SetWarningHandler(WarningHandler handler) { m_warning = std::move(handler); }
    /// A table larger than this many bytes is not copied into memory (the file is read entry by
    /// entry instead). No limit by default; tests use it to exercise the slower path.
    void SetMemoryLimit(std::size_t bytes) { m_memoryLimit = bytes; }

    /// Forgets the file, the table and the stop list (tests). The warning handler and memory
    /// limit stay.
    static void Reset();
    /// Forgets the table, as Reset, when w2r.bin was replaced or rewritten since it was opened,
    /// so that the next use loads the new file. Every view into the old table is invalid
    /// afterwards: a search calls it before it roots its words. True when it forgot.
    static bool ReloadIfChanged();

private:
    WordRootTable();
    [[noreturn]] static void Invalid();
    void ReadTable();
    /// The key bytes of entry i (KW bytes) and its value (up to VW bytes, cut at a zero).
    std::string_view EntryKey(std::int32_t i, std::string &scratch);
    std::string EntryValue(std::int32_t i);
    std::string_view FileEntry(std::int32_t i, std::string &scratch);

    std::unique_ptr<DatabaseFile> m_file;
    bool m_loaded = false;
    std::int32_t m_reserved = 0;
    std::int32_t m_stopOffset = 0;
    std::int32_t m_entryCount = 0;
    std::int32_t m_keyWidth = 0;
    std::int32_t m_valueWidth = 0;
    /// E x (KW + VW) bytes in the file's mapping (valid while m_file is open), or empty when
    /// read from the file entry by entry.
    std::span<const char> m_table;
    bool m_held = false; ///< FindRoot answers from m_table: sorted, or m_slots built
    /// Open-addressing hash index over m_table, built only when keys are out of order: padded
    /// key bytes -> first entry with that key (equality as the binary search tests it, in
    /// constant time). -1 marks an empty slot.
    std::vector<std::int32_t> m_slots;
    std::size_t HashKey(std::string_view padded) const;
    /// The entry FindRoot answers for a padded key (KW bytes), or -1.
    std::int32_t FindEntry(const char *padded) const;
    /// The root of entry i as a view into the table (cut at its first zero byte).
    std::string_view EntryValueView(std::int32_t i) const;
    static std::uint64_t HashRoot(std::string_view root);
    /// (HashRoot of the root, entry) of every entry FindRoot can answer, sorted: built by
    /// KeysOfRoot once scanning has cost about as much.
    std::vector<std::pair<std::uint64_t, std::int32_t>> m_byRoot;
    /// Upper-case root -> its entries, for the roots KeysOfRoot found by a scan before the
    /// reverse index was built (emptied then).
    std::unordered_map<std::string, std::vector<std::int32_t>> m_scannedRoots;
    std::vector<std::int32_t> ScanForRoot(std::string_view upperRoot) const;
    std::string m_padded;
    WarningHandler m_warning;
    std::size_t m_memoryLimit = std::numeric_limits<std::size_t>::max();
};

/// WordRootTable::Instance().RootOf.
std::string RootOf(std::string_view word, bool *found = nullptr);

/// The key RootOf looks a word up by: its first 10 characters in upper case.
std::string WordRootKey(std::string_view word);
