// The only part of scrib-tool print that uses the platform layer (QtCore).
#include "tool_print_discs.h"

#include "cd_drive_list.h"
#include "config_paths.h"
#include "ini_registry.h"
#include "system_volumes.h"
#include "tool_main.h"
#include "xmsg.h"

namespace {

class ToolPrintDiscs final : public PrintDiscs {
public:
    ToolPrintDiscs(const IniRegistry &registry, const VolumeSources &sources)
        : m_volumes(sources)
        , m_drives(MakeCdDriveList(registry, m_volumes))
    {
    }
    bool FindDiscForPrinting(const std::string &label) override
    {
        if (!m_drives.FindDriveWithLabel(QString::fromLatin1(label.c_str()), m_volumes))
            throw xmsg("the disc " + QString::fromLatin1(label.c_str()).toStdString() + " is not in any drive ("
                + std::to_string(m_drives.Count()) + " drive" + (m_drives.Count() == 1 ? "" : "s") + " looked at)");
        return true;
    }
    std::optional<std::string> PrintRoot() const override
    {
        const std::optional<QString> root = m_drives.Current();
        if (!root)
            return std::nullopt;
        return root->toLocal8Bit().toStdString();
    }

private:
    SystemVolumes m_volumes;
    CdDriveList m_drives;
};

} // namespace

std::unique_ptr<PrintDiscs> MakeToolPrintDiscs(
    const std::optional<std::string> &configDir, const std::optional<std::string> &discFolders)
{
    const IniRegistry registry(configDir ? QString::fromLocal8Bit(configDir->c_str()) : ConfigDirectory());
    VolumeSources sources = DefaultVolumeSources(QString::fromStdString(ProgramDirectory()));
    if (discFolders)
        sources.discFolderBases = QStringList { QString::fromLocal8Bit(discFolders->c_str()) };
    return std::make_unique<ToolPrintDiscs>(registry, sources);
}
