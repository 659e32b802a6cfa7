#pragma once
// Writing the files of a database (the master files and w2r.bin that scrib-tool mkdb builds) so
// that the folder holds the whole old set or the whole new one whenever the writer is stopped.
// A set's files live in a hidden folder of their own, DIR/.scrib-set-XXXXXX; the link
// DIR/.scrib-set names the current one, and each file of the set is a link through it
// (DIR/RCM.DAT -> .scrib-set/RCM.DAT). The new set is written whole beside the old one and
// switched to in one rename of DIR/.scrib-set. Readers know nothing of it: they open DIR/RCM.DAT
// as ever, and a folder of plain files (an archive written without a set) reads as it did; its
// files are taken into the first set written there, one name at a time, each step showing the
// same bytes. A file of the old set the new one does not write is kept in it. Everything else
// in DIR (page-text indexes, journals, the lock file) is no part of the set and stays.

#include <string>
#include <vector>

struct DatabaseSetFile {
    std::string name; ///< a bare file name in the folder
    std::string bytes;
};

/// The link naming the current set, and the prefix of the set folders.
inline constexpr const char *kDatabaseSetLink = ".scrib-set";

/// Writes `files` into `directory` (created when missing) as its new set. The caller holds the
/// folder's DatabaseLock. A name that is neither missing nor a regular file nor the set's own
/// link is refused, as AtomicFile refuses it. Throws xmsg; the folder then holds the old set.
void WriteDatabaseSet(const std::string &directory, const std::vector<DatabaseSetFile> &files);
