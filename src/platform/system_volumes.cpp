#include "system_volumes.h"

#include "config_paths.h"

#include "disc_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// Volume labels are at most 255 characters (the drive list keeps no more).
constexpr qsizetype kMaxLabelLength = 255;

// The mounts in effect: where several file systems were mounted on one point, the last one.
std::vector<MountEntry> EffectiveMounts(std::vector<MountEntry> all)
{
    std::vector<MountEntry> effective;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool hidden = std::any_of(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.end(),
            [&](const MountEntry &later) { return later.mountPoint == all[i].mountPoint; });
        if (!hidden)
            effective.push_back(std::move(all[i]));
    }
    return effective;
}

void AppendUnique(QStringList &list, QSet<QString> &seen, const QString &root)
{
    if (!seen.contains(root)) {
        seen.insert(root);
        list.append(root);
    }
}

// The label in the primary volume descriptor of an ISO 9660 file system, when its device can
// be read: sector 16, type 1, "CD001", the volume identifier at bytes 40..71.
std::optional<QString> Iso9660Label(const QString &device)
{
    QFile file(device);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(16 * 2048))
        return std::nullopt;
    const QByteArray sector = file.read(2048);
    if (sector.size() < 72 || sector[0] != 1 || sector.mid(1, 5) != "CD001")
        return std::nullopt;
    const QString label = QString::fromLatin1(sector.mid(40, 32)).trimmed();
    if (label.isEmpty())
        return std::nullopt;
    return label;
}

} // namespace

const Volumes &NoVolumes()
{
    class None final : public Volumes {
    public:
        QStringList CdRomRoots() const override { return {}; }
        QStringList AllRoots() const override { return {}; }
        std::optional<QString> VolumeLabel(const QString &) const override { return std::nullopt; }
    };
    static const None none;
    return none;
}

QString AsDriveRoot(const QString &path)
{
    QString root = QDir::cleanPath(path);
    if (!root.endsWith(QLatin1Char('/')))
        root.append(QLatin1Char('/'));
    return root;
}

VolumeSources DefaultVolumeSources(const QString &programDir)
{
    VolumeSources sources;
    sources.discFolderBases = DiscFolderBases(programDir);
    return sources;
}

SystemVolumes::SystemVolumes(VolumeSources sources)
    : m_sources(std::move(sources))
    , m_mountTable(m_sources.mountInfoPath)
{
}

std::vector<MountEntry> SystemVolumes::Mounts() const
{
    const std::lock_guard lock(m_mountMutex);
    return m_mountTable.Entries();
}

QStringList SystemVolumes::DiscFolders() const
{
    QStringList roots;
    QSet<QString> seen;
    for (const QString &base : m_sources.discFolderBases) {
        const QDir dir(base);
        const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names)
            AppendUnique(roots, seen, AsDriveRoot(dir.filePath(name)));
    }
    return roots;
}

QStringList SystemVolumes::DiscImages() const
{
    QStringList roots;
    QSet<QString> seen;
    const auto add = [&](const QFileInfo &file) {
        // A FIFO or a device named .iso would block the read of its label: files only.
        if (file.isFile() && HasDiscImageSuffix(file.fileName().toStdString()))
            AppendUnique(roots, seen, AsDriveRoot(file.absoluteFilePath()));
    };
    for (const QString &base : m_sources.discFolderBases) {
        const QDir dir(base);
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name))
            add(file);
    }
    for (const QString &image : m_sources.discImages)
        add(QFileInfo(image));
    return roots;
}

QStringList SystemVolumes::CdRomRoots() const
{
    QStringList roots;
    QSet<QString> seen;
    for (const MountEntry &entry : EffectiveMounts(Mounts())) {
        if (IsCdRomMount(entry))
            AppendUnique(roots, seen, AsDriveRoot(entry.mountPoint));
    }
    for (const QString &folder : DiscFolders())
        AppendUnique(roots, seen, folder);
    for (const QString &image : DiscImages())
        AppendUnique(roots, seen, image);
    return roots;
}

QStringList SystemVolumes::AllRoots() const
{
    QStringList roots;
    QSet<QString> seen;
    for (const MountEntry &entry : EffectiveMounts(Mounts())) {
        if (!IsPseudoFileSystem(entry))
            AppendUnique(roots, seen, AsDriveRoot(entry.mountPoint));
    }
    for (const QString &folder : DiscFolders())
        AppendUnique(roots, seen, folder);
    for (const QString &image : DiscImages())
        AppendUnique(roots, seen, image);
    return roots;
}

std::optional<QString> SystemVolumes::ImageLabel(const QString &image) const
{
    const QFileInfo file(image);
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    std::lock_guard lock(m_imageMutex);
    if (const auto it = m_imageLabels.constFind(image);
        it != m_imageLabels.constEnd() && it->size == size && it->modified == modified)
        return it->label;
    ImageLabelEntry &entry = m_imageLabels[image];
    entry = { size, modified, ReadImageLabel(image) };
    return entry.label;
}

std::optional<QString> SystemVolumes::ReadImageLabel(const QString &image) const
{
    try {
        const auto disc = DiscImage::Open(image.toStdString());
        const QString label = QString::fromUtf8(disc->Label().c_str());
        if (!label.isEmpty())
            return label.left(kMaxLabelLength);
    } catch (const DiscImageError &e) {
        // An image that cannot be read is an empty drive; say why once.
        if (!m_noted.contains(image)) {
            m_noted.insert(image);
            std::fprintf(stderr, "scrib: disc image skipped: %s\n", e.what());
        }
        return std::nullopt;
    }
    return QFileInfo(image).completeBaseName(); // an image without a volume identifier
}

std::optional<QString> SystemVolumes::FileSystemLabel(const MountEntry &entry) const
{
    if (!entry.source.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QString source = QDir::cleanPath(entry.source);
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    const QDir byLabel(m_sources.byLabelDir);
    const QFileInfoList links
        = byLabel.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (!link.isSymLink())
            continue;
        const QString target = QDir::cleanPath(link.symLinkTarget());
        const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
        if (target == source || (!canonicalSource.isEmpty() && canonicalTarget == canonicalSource))
            return DecodeUdevLabel(link.fileName());
    }
    if (entry.fsType == QLatin1String("iso9660"))
        return Iso9660Label(source);
    if (entry.fsType == QLatin1String("udf")) {
        // As the same disc read as an image is labelled.
        const auto label = ReadUdfLabel(source.toStdString());
        if (label && !label->empty())
            return QString::fromStdString(*label);
    }
    return std::nullopt;
}

std::optional<QString> SystemVolumes::VolumeLabel(const QString &root) const
{
    const QString wanted = AsDriveRoot(root);
    const QString image = wanted.chopped(1);
    if (HasDiscImageSuffix(image.toStdString()) && QFileInfo(image).isFile())
        return ImageLabel(image);
    if (!QFileInfo(wanted).isDir())
        return std::nullopt;
    std::optional<QString> label;
    for (const MountEntry &entry : EffectiveMounts(Mounts())) {
        if (AsDriveRoot(entry.mountPoint) == wanted) {
            label = FileSystemLabel(entry);
            break;
        }
    }
    if (!label)
        label = QDir(wanted).dirName();
    return label->left(kMaxLabelLength);
}
