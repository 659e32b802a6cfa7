/*
 * Turns a section offset into a checked entry layout: reads the 8-byte header, rejects impossible
 * numbers through FormatError and returns where the entries start.
 */
#include "word_section.h"

#include "master_file.h"

#include <string>

WordSection ReadWordSection(MasterFile &master, std::string_view section, std::int64_t offset)
{
    master.SeekSection(section, offset, 8);
    const std::int32_t count = master.ReadInt(section);
    const std::int32_t width = master.ReadInt(section);
    if (count < 0)
        master.FormatError(section, offset, "negative entry count");
    if (width < 0)
        master.FormatError(section, offset + 4, "negative word width");
    // Computed in 64 bits so large counts cannot wrap: 3 entries of width 12 take 3 * 16 = 48
    // bytes.
    const std::int64_t entries = std::int64_t(count) * (std::int64_t(width) + 4);
    if (entries > master.Size() - (offset + 8))
        master.FormatError(section, offset, std::to_string(count) + " entries do not fit in the file");
    return { count, width, offset + 8 };
}
