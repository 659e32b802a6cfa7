#pragma once
// The disk registry: which discs of each publication the user owns. One CDList per
// publication, made at start-up right after it, in a process-wide list in creation order. The
// owned flags themselves live in the publication (IsDiskPresent/SetDiskPresent); the settings
// keep them in machine.ini, key "<short name>/Disks": a value named by the disc's label marks
// the disc owned, whatever its data or type.

#include <memory>
#include <vector>

class Publication;
class Registry;

class CDList {
public:
    /// Appends a CDList for `pub` to the process-wide list and loads its owned flags.
    static CDList &Create(Publication &pub, const Registry &registry);

    Publication &GetPublication() const { return m_publication; }

    explicit CDList(Publication &pub)
        : m_publication(pub)
    {
    }

private:
    Publication &m_publication;
};

/// The process-wide list in creation order.
const std::vector<std::unique_ptr<CDList>> &DiskLists();

/// Deletes every CDList (at exit).
void DeleteAllDiskLists();

/// Sets the owned flag of every year 1900-2049 of `pub` that has a disc label, as IsDiscOwned
/// says (a value of that name in the publication's Disks key). A publication with one disc for
/// all years sets its one flag. A key or label that cannot name a setting (an empty name, '/',
/// '\\') counts as not owned. Reads the publication's short name and contents: the database
/// layer's exception passes through.
void LoadOwnedDiscs(Publication &pub, const Registry &registry);

/// Writes the owned flags of every publication of the catalogue: for every year with a label,
/// the value named by the label is set to DWORD 1 when the disc is owned, else removed. False
/// when some value could not be stored (the others are written all the same).
bool SaveDiskPresence(Registry &registry);
