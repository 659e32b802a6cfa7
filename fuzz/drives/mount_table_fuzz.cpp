// Fuzzes the mount table reader (mountinfo lines with their octal escapes) and the decoding of
// udev's label names, over the same bytes.

#include "mount_table.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const MountEntry &entry : ParseMountInfo(text)) {
        if (entry.mountPoint.empty())
            std::abort(); // a line without a mount point is skipped, never kept
        (void)IsCdRomMount(entry);
        (void)IsPseudoFileSystem(entry);
    }
    if (DecodeUdevLabel(text).size() > size)
        std::abort(); // decoding only ever shortens
    return 0;
}
