/*
 * Builds the program's compiled-in version strings and looks them up again by full path. Both
 * sides form the path with StringPath from the translation with its halves swapped, so a string is
 * found only while writer and reader swap alike. The constructor drops a block without a
 * translation, and each query then gives none.
 */
#include "project_rc_version.h"

#include "scrib_version.h"

#include <cstdio>

namespace {
// US English, Windows Latin-1: the table the program's strings are in ("040904e4").
constexpr std::uint32_t kStoredTranslation = 0x04E4'0409;

std::string StringPath(std::uint32_t translation, const char *key)
{
    char path[64];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%08lx\\", static_cast<unsigned long>(translation));
    return path + std::string(key);
}
} // namespace

VersionBlock VersionBlock::Program()
{
    VersionBlock block;
    block.translation = kStoredTranslation;
    // 0x04E40409 becomes 0x040904E4, which StringPath writes as 040904e4.
    const std::uint32_t swapped = (kStoredTranslation << 16) | (kStoredTranslation >> 16);
    block.values[StringPath(swapped, "ProductName")] = SCRIB_PRODUCT_NAME;
    block.values[StringPath(swapped, "ProductVersion")] = SCRIB_PRODUCT_VERSION;
    block.values[StringPath(swapped, "LegalCopyright")] = SCRIB_LEGAL_COPYRIGHT;
    // The size of a literal counts its terminator, so an empty one has size 1 and adds no entry.
    if (sizeof(SCRIB_SPECIAL_BUILD) > 1)
        block.values[StringPath(swapped, "SpecialBuild")] = SCRIB_SPECIAL_BUILD;
    return block;
}

TProjectRCVersion::TProjectRCVersion(std::optional<VersionBlock> block)
    : m_block(std::move(block))
{
    // Without a translation table the strings cannot be found: the block counts as missing.
    if (!m_block || !m_block->translation) {
        m_block.reset();
        return;
    }
    const std::uint32_t stored = *m_block->translation;
    m_translation = (stored << 16) | (stored >> 16);
}

std::optional<std::string> TProjectRCVersion::Query(const char *key) const
{
    if (!m_block)
        return std::nullopt;
    const auto it = m_block->values.find(StringPath(m_translation, key));
    if (it == m_block->values.end())
        return std::nullopt;
    return it->second;
}
