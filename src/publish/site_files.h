#pragma once
// Writing the files of a site. Each file appears under its name only whole: the bytes go to a
// temporary file beside it, which is renamed over the name, so a run killed at any moment
// leaves every file either as it was or complete. Documents are compared with what is there
// and left alone when equal, so a second run rewrites only what changed. Nothing waits for the
// disk: a site is made again from the archive, and tens of thousands of flushes would cost more
// than the images (docs/publishing.md). Thread-safe, one writer per file at a time.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

class SiteFiles {
public:
    /// The site's folder (created when missing), locked against a second writer (the lock
    /// file .lock in it) until the object goes. Throws xmsg when it cannot be made or locked.
    explicit SiteFiles(std::string root);
    ~SiteFiles();
    SiteFiles(const SiteFiles &) = delete;
    SiteFiles &operator=(const SiteFiles &) = delete;
    const std::string &Root() const { return m_root; }
    std::string PathOf(const std::string &relative) const { return m_root + "/" + relative; }

    /// Writes `bytes` at `relative` (folders made as needed), renamed into place. Throws xmsg.
    void WriteQuick(const std::string &relative, std::string_view bytes);
    /// Gives `relative` the file `existing` already holds (a hard link, renamed into place; a
    /// copy where the file system has no links). Throws xmsg.
    void LinkQuick(const std::string &existing, const std::string &relative);
    /// WriteQuick unless the file already holds exactly `bytes`. Returns true when it wrote.
    bool WriteIfChanged(const std::string &relative, std::string_view bytes);
    /// Whether `relative` holds exactly `bytes`.
    bool Holds(const std::string &relative, std::string_view bytes) const;

    /// Makes the folders `relative` lies in, for a writer of its own (the PDFs), and removes
    /// the temporary files a killed run's AtomicFile left beside it. Throws xmsg.
    void PrepareFor(const std::string &relative);

    std::uint64_t BytesWritten() const { return m_bytes.load(); }
    std::uint64_t FilesWritten() const { return m_files.load(); }

private:
    void MakeFolders(const std::string &relative);
    std::string m_root;
    int m_lock = -1;
    std::atomic<std::uint64_t> m_bytes { 0 };
    std::atomic<std::uint64_t> m_files { 0 };
};
