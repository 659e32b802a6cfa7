#pragma once
// One writer of a database folder at a time. scrib-tool mkdb replaces the master files and
// scrib-tool ocr writes the page-text indexes beside them; both take an exclusive lock on the
// folder's lock file, which nothing ever replaces or removes (a lock on a master file would be
// lost when mkdb renames a new one into place). The holder writes what it is into the file, so
// a run that is refused can name the one it waits for. The lock goes with the process, however
// it ends.

#include <string>

class DatabaseLock {
public:
    /// The lock file's name in the database folder.
    static constexpr const char *kFileName = "scrib.lock";

    /// Takes the lock of the folder `directory` for `holder` ("scrib-tool mkdb"). Throws xmsg
    /// naming the run that holds it, or when the lock file cannot be opened.
    DatabaseLock(const std::string &directory, const std::string &holder);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

private:
    int m_fd = -1;
};
