#pragma once
// DatabaseFile: a named, read-only byte stream inside the database directory that opens
// itself lazily and turns every failure into an xmsg with a readable text.
//
// The file is mapped into memory on Open (master files are read by many small seek/read pairs,
// which a mapping serves without system calls); tests and fuzz targets may hand the object its
// bytes directly with SetMemoryContents. Errors keep the texts of a stdio stream:
// "<path>: not open in <op>" and "<path>: <system text> in <op>".
//
// A file changed underneath its mapping never ends the process (MappedFile): a read that meets
// the change fails with "<path>: File changed while it was read in <op>", and ChangedOnDisk
// tells the next user of the file to open it again.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The 32-bit little-endian integer at `p` (the files' integer format).
inline std::int32_t LittleEndianInt32(const void *p)
{
    const auto *b = static_cast<const unsigned char *>(p);
    return static_cast<std::int32_t>(
        std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
}

class DatabaseFile {
public:
    /// The error text for a path that is not a regular file (a FIFO, a device, a socket).
    static constexpr const char *kNotRegularText = "Not a regular file";

    explicit DatabaseFile(std::string name);
    virtual ~DatabaseFile();
    DatabaseFile(const DatabaseFile &) = delete;
    DatabaseFile &operator=(const DatabaseFile &) = delete;

    /// Opens (or reopens, from the start) the file for reading. Returns true or throws xmsg.
    virtual bool Open();
    virtual bool IsOpen() const;
    virtual void Close();
    /// Reads up to `buffer.size()` bytes; a short count at the end of the file is no error.
    virtual std::size_t Read(std::span<std::byte> buffer);
    /// The viewer never writes; the stream is read-only, so this always fails as a write to a
    /// read-only stream does.
    virtual std::size_t Write(std::span<const std::byte> buffer);
    /// Sets the position, counted in bytes from the start of the file.
    virtual int Seek(std::int64_t position);
    virtual std::int64_t Tell();
    /// Reads one whole text line, its LF included when there is one. False at the end of file.
    /// Lines are never split, however long.
    virtual bool Gets(std::string &line);
    /// As Gets, the line as a view into the open file's bytes (valid until Close): for
    /// sections of many lines, which need no copy of each.
    bool GetsView(std::string_view &line);

    const std::string &Name() const { return m_name; }
    /// The name until the first Open, then the database directory + "/" + name.
    const std::string &Path() const { return m_path; }

    /// Size of the open file in bytes (0 when closed).
    std::int64_t Size() const;
    /// The bytes of the open file (empty when closed). Valid until Close.
    std::span<const std::byte> Bytes() const;

    /// Serve the file from these bytes instead of the file system (tests, fuzzing). The path
    /// still resolves as for a real file, so texts stay the same. With `failAfter`, a read
    /// (Read, Gets, ReadInt32, ReadAt) that would deliver a byte at or past that position fails as a
    /// stream's read error does: "<path>: Input/output error in <op>", as a disc that fails
    /// in the middle of a section; with `failUntil` too, only a read of a byte before that
    /// position fails (a bad stretch of a disc). The bytes read in place (Bytes()) are not
    /// affected.
    void SetMemoryContents(std::string bytes, std::optional<std::int64_t> failAfter = std::nullopt,
        std::optional<std::int64_t> failUntil = std::nullopt);

    /// Copies [at, at + buffer.size()) of the open file into `buffer` with a system call (pread)
    /// instead of through the mapping, so no page is mapped: for a reader that touches many
    /// scattered pages once. The position is not used or moved, so several threads may read at
    /// once. Answers the bytes copied: fewer only where the file (as it was opened) ends.
    /// Throws "<path>: <system text> in <operation>" for a failed read (for bytes served from
    /// memory: at SetMemoryContents' `failAfter`), and the changed-file error when the file
    /// has become shorter.
    std::size_t ReadAt(std::int64_t at, std::span<std::byte> buffer, const char *operation) const;

    /// Reads a little-endian 32-bit integer; false when fewer than 4 bytes remain (position
    /// unchanged then).
    bool ReadInt32(std::int32_t &value);

    /// True once a read of the open file's bytes met a page the file no longer has: what was
    /// read may be zeros. Cheap enough for every record read.
    bool Faulted() const;
    /// After a read of the bytes in place: throws the changed-file error when Faulted().
    void CheckNotFaulted(const char *operation) const;
    /// Throws "<path>: File changed while it was read in <operation>" when the open file
    /// faulted, or no longer has the size and change time it had when it was opened: for the
    /// end of a search that read the bytes in place.
    void CheckIntact(const char *operation) const;
    /// Starts reading [at, at + bytes) of the open file from the disk, without waiting: for a
    /// reader that knows what it will touch (the file is mapped for random reads, each fault
    /// reading only its own page). A hint only: ignored for bytes in memory and outside the
    /// file.
    void WillNeed(std::int64_t at, std::int64_t bytes) const;
    /// Whether the page holding byte `at` of the open file is in memory (true for bytes served
    /// from memory, false outside the file).
    bool Resident(std::int64_t at) const;
    /// Whether the open file should be opened again: it faulted, changed, or its path now
    /// names another file (or none). False when it is not open or is served from memory.
    bool ChangedOnDisk() const;

protected:
    [[noreturn]] void ThrowNotOpen(const char *operation) const;
    [[noreturn]] void ThrowFileError(const char *operation, int error) const;
    /// As ThrowFileError, with a text of ours in place of the system's.
    [[noreturn]] void ThrowFileText(const char *operation, std::string text) const;
    void CheckOpen(const char *operation) const;
    /// Throws the read error of SetMemoryContents' `failAfter` when [at, at + count) reaches
    /// into the failing bytes.
    void CheckReadable(const char *operation, std::int64_t at, std::size_t count) const;

private:
    struct Mapping;
    std::string m_name;
    std::string m_path;
    bool m_pathResolved = false;
    std::unique_ptr<Mapping> m_map;
    std::shared_ptr<const std::string> m_memory;
    std::optional<std::int64_t> m_failAfter;
    std::optional<std::int64_t> m_failUntil;
    std::int64_t m_position = 0;
    /// Whether ChangeWatch watches the file's folder, and its count of changes when the file
    /// was last found unchanged: while the count stays, nothing needs to be asked.
    bool m_watched = false;
    mutable std::atomic<std::uint64_t> m_seenGeneration { 0 };
};
