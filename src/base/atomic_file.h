#pragma once
// Writing a file so that it cannot be turned against the user. The bytes go to a new temporary
// file created exclusively in the target's folder (never opened through a link someone put
// there), are flushed to disk, and the temporary is renamed over the target. Only a missing
// target or a regular file is replaced: a directory, device node, FIFO, socket or symbolic link
// at the target's name is refused and left as it is. A failure removes the temporary and leaves
// the old target untouched. The temporary (NAME.tmp-XXXXXX) is locked (flock) for as long as
// it exists, and each new write of a target first removes the temporaries of that target that
// no live writer holds: those of a writer that was killed. Every tool that writes files uses this.

#include <string>
#include <string_view>

class AtomicFile {
public:
    /// Checks the target, removes its stale temporaries and creates a locked one beside it.
    /// Throws xmsg.
    explicit AtomicFile(std::string path);
    /// Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    const std::string &Path() const { return m_path; }
    /// The temporary file's descriptor, for writers with their own file handling (dup it when
    /// the writer closes what it is given).
    int Descriptor() const { return m_fd; }

    /// Appends `bytes`. Throws xmsg.
    void Write(std::string_view bytes);
    /// Flushes the data to disk, checks the target again and renames the temporary over it.
    /// Throws xmsg; the temporary is gone afterwards either way.
    void Commit();

private:
    [[noreturn]] void Fail(const char *operation, int error);

    std::string m_path;
    std::string m_temp;
    int m_fd = -1;
    unsigned m_mode = 0;
};

/// The folder the file `path` is in, as messages name it: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string &path);

/// Writes `bytes` to `path` through an AtomicFile. Throws xmsg.
void WriteFileAtomically(const std::string &path, std::string_view bytes);

/// The process's umask (022 when /proc cannot tell), without changing it.
unsigned ProcessUmask();
