/*
 * Finds the machine's drives and gives each one a label. For a listing, the mount table is reduced
 * to the mounts in effect, filtered, and followed by disc folders and images, with RootList
 * dropping repeats. For a label, the root is tried as an image file, then as a mount point, and
 * last as a plain folder. Two caches make repeated questions cheap: one for the mounts in effect,
 * one for image labels. Each has its own mutex, and no method here holds both at once.
 */
#include "machine_volumes.h"

#include "config_dirs.h"
#include "dir_listing.h"
#include "drive_list_rule.h"
#include "drive_path.h"
#include "label_text.h"

#include "disc_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Collects roots in the order first added and ignores repeats, which are judged by exact text.
class RootList {
public:
    void Add(std::string root)
    {
        // The set takes a copy, so the string is still whole when it is moved into the vector
        // afterwards.
        if (m_seen.insert(root).second)
            m_roots.push_back(std::move(root));
    }
    void AddAll(const std::vector<std::string> &roots)
    {
        for (const std::string &root : roots)
            Add(root);
    }
    // Empties the vector but not the set, so a root already taken could not be added again: call
    // it last.
    std::vector<std::string> Take() { return std::move(m_roots); }

private:
    std::vector<std::string> m_roots;
    std::set<std::string> m_seen;
};

bool StatOf(const std::string &path, struct stat &st)
{
    // stat() follows symbolic links, so a link to an image or a folder counts as what it points
    // to.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string &path)
{
    struct stat st { };
    return StatOf(path, st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string &path)
{
    struct stat st { };
    return StatOf(path, st) && S_ISDIR(st.st_mode);
}

// The resolved path, or "" when it does not exist.
std::string Canonical(const std::string &path)
{
    // With a null buffer realpath() allocates the result by malloc, so it has to be released with
    // free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// Where a symbolic link points, as an absolute clean path; none for anything but a link.
std::optional<std::string> LinkTarget(const std::string &link)
{
    struct stat st { };
    if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    // readlink() adds no terminator and cuts a long target silently, so a result that fills the
    // whole buffer is refused as possibly cut.
    std::string target(PATH_MAX, '\0');
    const ssize_t got = ::readlink(link.c_str(), target.data(), target.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(got));
    if (target.front() != '/') {
        // A relative target counts from the link's own folder: /dev/disk/by-label/MAG pointing to
        // ../../sr0 is joined as /dev/disk/by-label/../../sr0 before it is cleaned.
        const std::string absolute = AbsolutePath(link);
        target = absolute.substr(0, absolute.rfind('/') + 1) + target;
    }
    return CleanPath(target);
}

// The name without its last suffix ("disc.v2.iso" -> "disc.v2").
std::string CompleteBaseName(const std::string &path)
{
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The label in the primary volume descriptor of an ISO 9660 file system, when its device can
// be read: sector 16, type 1, "CD001", the volume identifier at bytes 40..71.
std::optional<std::string> Iso9660Label(const std::string &device)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string sector(2048, '\0');
    std::size_t have = 0;
    while (have < sector.size()) {
        // pread() may return fewer bytes than asked, so each round continues at 32768 plus what is
        // already there.
        const ssize_t got
            = ::pread(fd, sector.data() + have, sector.size() - have, 16 * 2048 + static_cast<off_t>(have));
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // 72 is the end of the identifier field (40 + 32), so a sector cut short after it still gives
    // a label.
    if (have < 72 || sector[0] != 1 || sector.compare(1, 5, "CD001") != 0)
        return std::nullopt;
    // The field is padded with blanks; one that is blank throughout counts as no label, and
    // VolumeLabel then takes the folder's name.
    std::string label = TrimSpace(Latin1ToUtf8(std::string_view(sector).substr(40, 32)));
    if (label.empty())
        return std::nullopt;
    return label;
}

} // namespace

VolumePaths DefaultVolumePaths(std::string_view programDir)
{
    // Only the folder bases depend on the program's directory. The other two paths keep the
    // defaults of the struct, and discImages stays empty.
    VolumePaths paths;
    paths.discFolderBases = DiscFolderBasePaths(programDir);
    return paths;
}

// The table's path comes from m_paths because the parameter has been moved from by then; this
// relies on m_paths being declared before m_mountTable.
MachineVolumes::MachineVolumes(VolumePaths paths)
    : m_paths(std::move(paths))
    , m_mountTable(m_paths.mountInfoPath)
{
}

std::vector<MountEntry> MachineVolumes::Mounts() const
{
    // MountTableFile does no locking of its own, so each use of it here is under this mutex.
    const std::lock_guard lock(m_mountMutex);
    return m_mountTable.Entries();
}

// Where several file systems were mounted on one point, the last one is in effect.
std::shared_ptr<const MachineVolumes::MountList> MachineVolumes::EffectiveMounts() const
{
    const std::lock_guard lock(m_mountMutex);
    std::shared_ptr<const std::vector<MountEntry>> table = m_mountTable.Shared();
    // The same pointer means an unchanged table. Holding m_lastTable also keeps the old table's
    // address from being reused by a new one. A table outside /proc is a new object at each call,
    // so its list is rebuilt each time.
    if (table == m_lastTable && m_effective)
        return m_effective;
    auto effective = std::make_shared<MountList>();
    for (auto it = table->begin(); it != table->end(); ++it) {
        const bool hidden = std::any_of(
            it + 1, table->end(), [&](const MountEntry &later) { return later.mountPoint == it->mountPoint; });
        if (!hidden)
            effective->push_back({ AsDriveRoot(it->mountPoint), *it });
    }
    m_lastTable = std::move(table);
    m_effective = std::move(effective);
    return m_effective;
}

std::vector<std::string> MachineVolumes::DiscFolders() const
{
    RootList roots;
    for (const std::string &base : m_paths.discFolderBases) {
        for (const std::string &name : ListDirectory(base, EntryKind::Folders))
            roots.Add(AsDriveRoot(JoinPath(base, name)));
    }
    return roots.Take();
}

std::vector<std::string> MachineVolumes::DiscImages() const
{
    RootList roots;
    for (const std::string &base : m_paths.discFolderBases) {
        for (const std::string &name : ListDirectory(base, EntryKind::ReadableFiles)) {
            if (HasDiscImageSuffix(name))
                roots.Add(AsDriveRoot(AbsolutePath(JoinPath(base, name))));
        }
    }
    for (const std::string &image : m_paths.discImages) {
        // A FIFO or a device named .iso would block the read of its label: files only.
        if (IsRegularFile(image) && HasDiscImageSuffix(FileNameOf(image)))
            roots.Add(AsDriveRoot(AbsolutePath(image)));
    }
    return roots.Take();
}

// The disc folders, then the images, at most kMaxDiscCopies of them.
std::vector<std::string> MachineVolumes::DiscCopies() const
{
    RootList list;
    list.AddAll(DiscFolders());
    list.AddAll(DiscImages());
    std::vector<std::string> copies = list.Take();
    // Folders come before images in the list, so images are the first to be cut.
    if (copies.size() > kMaxDiscCopies) {
        std::call_once(m_tooManyCopies, [&] {
            std::fprintf(stderr,
                "scrib: %zu disc folders and images; only the first %zu are drives, from %s on they are left out\n",
                copies.size(), kMaxDiscCopies, copies[kMaxDiscCopies].c_str());
        });
        copies.resize(kMaxDiscCopies);
    }
    return copies;
}

std::vector<std::string> MachineVolumes::Roots(bool cdRomOnly) const
{
    RootList roots;
    std::size_t cdDrives = 0;
    // The counter moves only for CD-ROM mounts, since && stops before it for others. With a limit
    // of 2, the third such mount would test 2 < 2 and be left out.
    for (const Mount &mount : *EffectiveMounts()) {
        // The design's drive letters bound the mounted drives only.
        if (cdRomOnly ? IsCdRomMount(mount.entry) && cdDrives++ < kMaxCdDrives : !IsPseudoFileSystem(mount.entry))
            roots.Add(mount.root);
    }
    roots.AddAll(DiscCopies());
    return roots.Take();
}

std::vector<std::string> MachineVolumes::CdRomRoots() const
{
    return Roots(true);
}

std::vector<std::string> MachineVolumes::AllRoots() const
{
    return Roots(false);
}

std::optional<std::string> MachineVolumes::ImageLabel(const std::string &image, const struct stat &st) const
{
    const off_t size = st.st_size;
    const timespec modified = st.st_mtim;
    // Held during the read as well, so two threads do not read one image twice, and m_noted, used
    // only in ReadImageLabel, is covered too.
    const std::lock_guard lock(m_imageMutex);
    if (const auto it = m_imageLabels.find(image); it != m_imageLabels.end() && it->second.size == size
        && it->second.modified.tv_sec == modified.tv_sec && it->second.modified.tv_nsec == modified.tv_nsec)
        return it->second.label;
    // A failed read is kept like a label and not tried again until the file's size or time
    // changes. A new entry starts with size -1, which no file has, so an exception leaving
    // ReadImageLabel leaves nothing that could match.
    ImageLabelEntry &entry = m_imageLabels[image];
    entry = { size, modified, ReadImageLabel(image) };
    return entry.label;
}

std::optional<std::string> MachineVolumes::ReadImageLabel(const std::string &image) const
{
    try {
        const auto disc = DiscImage::Open(image);
        const std::string label = disc->Label().c_str(); // up to a NUL, as a C string
        if (!label.empty())
            return LeftUtf16(label, kMaxLabelLength);
    } catch (const DiscImageError &e) {
        // An image that cannot be read is an empty drive; say why once.
        if (m_noted.insert(image).second)
            std::fprintf(stderr, "scrib: disc image skipped: %s\n", e.what());
        return std::nullopt;
    }
    return CompleteBaseName(image); // an image without a volume identifier
}

std::optional<std::string> MachineVolumes::FileSystemLabel(const MountEntry &entry) const
{
    // Sources such as "tmpfs" or "proc" name no device, so there is nothing to look up.
    if (!entry.source.starts_with('/'))
        return std::nullopt;
    const std::string source = CleanPath(entry.source);
    const std::string canonicalSource = Canonical(source);
    for (const std::string &name : ListDirectory(m_paths.byLabelDir, EntryKind::Any)) {
        const std::optional<std::string> target = LinkTarget(JoinPath(m_paths.byLabelDir, name));
        if (!target)
            continue;
        // The canonical paths are compared too, because the mount's source may itself be a link to
        // the device that the label's link names.
        if (*target == source || (!canonicalSource.empty() && Canonical(*target) == canonicalSource))
            return DecodeUdevLabel(name);
    }
    if (entry.fsType == "iso9660")
        return Iso9660Label(source);
    if (entry.fsType == "udf") {
        // As the same disc read as an image is labelled.
        auto label = ReadUdfLabel(source);
        if (label && !label->empty())
            return label;
    }
    return std::nullopt;
}

std::optional<std::string> MachineVolumes::VolumeLabel(std::string_view root) const
{
    const std::string wanted = AsDriveRoot(root);
    // The root "/media/a.iso/" is tested as the file "/media/a.iso"; for "/" the path becomes
    // empty, which StatOf refuses. A directory with an image's suffix fails S_ISREG and goes on as
    // a folder.
    const std::string image = wanted.substr(0, wanted.size() - 1);
    if (struct stat st {}; HasDiscImageSuffix(image) && StatOf(image, st) && S_ISREG(st.st_mode))
        return ImageLabel(image, st);
    if (!IsDirectory(wanted))
        return std::nullopt;
    std::optional<std::string> label;
    // A mount point occurs only once among the mounts in effect, so the first match settles it.
    for (const Mount &mount : *EffectiveMounts()) {
        if (mount.root == wanted) {
            label = FileSystemLabel(mount.entry);
            break;
        }
    }
    if (!label)
        label = FileNameOf(CleanPath(wanted));
    return LeftUtf16(*label, kMaxLabelLength);
}
