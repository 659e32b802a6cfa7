// The drives scrib-tool print finds the disc in: DiscFinder, so printing loads no Qt unless a
// setting needs the settings module.
#include "tool_print_discs.h"

#include "disc_finder.h"
#include "label_text.h"
#include "xmsg.h"

namespace {

class ToolPrintDiscs final : public PrintDiscs {
public:
    explicit ToolPrintDiscs(const DiscFinderOptions &options)
        : m_drives(options)
    {
    }
    bool FindDiscForPrinting(const std::optional<std::string> &label) override
    {
        if (!label)
            throw xmsg("the catalogue names no disc for this issue's year: its pages are on no drive");
        // The catalogue spells labels in Latin-1, the drives in UTF-8.
        const std::string wanted = Latin1ToUtf8(*label);
        m_root = m_drives.FindDisc(wanted);
        if (!m_root) {
            const std::size_t count = m_drives.Drives().size();
            throw xmsg("the disc " + wanted + " is not in any drive (" + std::to_string(count) + " drive"
                + (count == 1 ? "" : "s") + " looked at)");
        }
        return true;
    }
    std::optional<std::string> PrintRoot() const override { return m_root; }

private:
    DiscFinder m_drives;
    std::optional<std::string> m_root;
};

} // namespace

std::unique_ptr<PrintDiscs> MakeToolPrintDiscs(
    const std::optional<std::string> &configDir, const std::optional<std::string> &discFolders)
{
    DiscFinderOptions options;
    options.configDir = configDir;
    options.discsDir = discFolders;
    return std::make_unique<ToolPrintDiscs>(options);
}
