#pragma once
// MappedFile: a read-only mapping of a whole regular file that a change underneath cannot kill.
//
// A mapped file that shrinks (truncated, or rewritten in place by a copy) makes the next read of
// a vanished page raise SIGBUS. A process-wide handler, installed with the first mapping, looks
// the faulting address up among the live mappings; when it is one of ours it maps zero pages
// over the rest of that mapping, marks it faulted and lets the read go on. The reader then
// finds Faulted() set and turns it into an error ("File changed while it was read"); a fault at
// any other address goes to the handler that was there before (or kills as it always did).
//
// The descriptor stays open, so Changed() can ask the mapped file itself (size, change time)
// and ChangedOnDisk() can tell whether the path now names another file.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>

struct MappedRegion;

class MappedFile {
public:
    /// The error text of a read that found the file changed underneath.
    static constexpr const char *kChangedText = "File changed while it was read";

    /// What the file was when it was mapped: another file, size or change time is a change.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t changeSeconds = 0;
        long changeNanoseconds = 0;
        friend bool operator==(const Identity &, const Identity &) = default;
    };

    /// Maps the regular file open as `fd` (taken over: closed with the mapping). An empty file
    /// maps nothing. Returns null and sets errno when fstat or mmap fails.
    static std::unique_ptr<MappedFile> Map(int fd);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::span<const std::byte> Bytes() const { return { m_data, m_size }; }
    /// The open descriptor of the mapped file (for reads that go round the mapping).
    int Descriptor() const { return m_fd; }
    const Identity &Mapped() const { return m_identity; }

    /// True once a read of the mapping met a page the file no longer had (what was read there
    /// and after it reads as zeros). Cheap: one atomic load.
    bool Faulted() const;
    /// Faulted(), or the mapped file (the open descriptor) no longer has the size and change
    /// time it had: what was read may mix two versions.
    bool Changed() const;
    /// Changed(), or `path` now names another file (or none).
    bool ChangedOnDisk(const std::string &path) const;

private:
    MappedFile() = default;
    int m_fd = -1;
    const std::byte *m_data = nullptr;
    std::size_t m_size = 0;
    Identity m_identity;
    MappedRegion *m_region = nullptr; ///< the handler's entry for this mapping, reused once unmapped
};
