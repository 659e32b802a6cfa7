/*
 * Puts the Qt interface of Volumes over m_machine, which takes and returns std::string. Arguments
 * are converted on the way in and results on the way out, and no result is kept here, so each
 * query asks m_machine again.
 */
#include "system_volumes.h"

#include "config_paths.h"
#include "drive_path.h"

namespace {

std::vector<std::string> Utf8List(const QStringList &list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString &item : list)
        out.push_back(item.toStdString());
    return out;
}

QStringList QtList(const std::vector<std::string> &list)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string &item : list)
        out.append(QString::fromStdString(item));
    return out;
}

// Copies field by field: a new source setting reaches m_machine only if it is added here too.
VolumePaths PathsOf(const VolumeSources &sources)
{
    VolumePaths paths;
    paths.mountInfoPath = sources.mountInfoPath.toStdString();
    paths.byLabelDir = sources.byLabelDir.toStdString();
    paths.discFolderBases = Utf8List(sources.discFolderBases);
    paths.discImages = Utf8List(sources.discImages);
    return paths;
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
    // One object, built at the first call, serves all callers, so the returned reference stays
    // valid after the call.
    static const None none;
    return none;
}

QString AsDriveRoot(const QString &path)
{
    // The std::string argument selects the other overload, so this does not call itself.
    return QString::fromStdString(AsDriveRoot(path.toStdString()));
}

VolumeSources DefaultVolumeSources(const QString &programDir)
{
    // The mount table and label paths keep the defaults set in VolumeSources.
    VolumeSources sources;
    sources.discFolderBases = DiscFolderBases(programDir);
    return sources;
}

// m_machine is built from m_sources because the parameter has been moved from by then; this needs
// m_sources to be declared before m_machine.
SystemVolumes::SystemVolumes(VolumeSources sources)
    : m_sources(std::move(sources))
    , m_machine(PathsOf(m_sources))
{
}

QStringList SystemVolumes::DiscFolders() const
{
    return QtList(m_machine.DiscFolders());
}

QStringList SystemVolumes::DiscImages() const
{
    return QtList(m_machine.DiscImages());
}

QStringList SystemVolumes::CdRomRoots() const
{
    return QtList(m_machine.CdRomRoots());
}

QStringList SystemVolumes::AllRoots() const
{
    return QtList(m_machine.AllRoots());
}

std::optional<QString> SystemVolumes::VolumeLabel(const QString &root) const
{
    const std::optional<std::string> label = m_machine.VolumeLabel(root.toStdString());
    if (!label)
        return std::nullopt;
    return QString::fromStdString(*label);
}
