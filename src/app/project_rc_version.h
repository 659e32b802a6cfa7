#pragma once
// TProjectRCVersion: the reader of the program's version information. The information is a
// block of strings under "\StringFileInfo\<translation>\<key>" with a translation table, as a
// version resource has; here the block is compiled in (scrib_version.h), and tests give their
// own to show what a missing table or string does to the about box.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct VersionBlock {
    /// The first entry of "\VarFileInfo\Translation" as stored: language in the low 16 bits,
    /// code page in the high 16 bits. None: the block has no translation table.
    std::optional<std::uint32_t> translation;
    /// Values by their full path, e.g. "\StringFileInfo\040904e4\ProductName".
    std::map<std::string, std::string> values;

    /// The program's own block: "ProductName", "ProductVersion", "LegalCopyright" and, in a
    /// special build, "SpecialBuild", in the table 040904e4.
    static VersionBlock Program();
};

class TProjectRCVersion {
public:
    /// `block`: the module's version information, none when it has none.
    explicit TProjectRCVersion(std::optional<VersionBlock> block = VersionBlock::Program());

    std::optional<std::string> ProductName() const { return Query("ProductName"); }
    std::optional<std::string> ProductVersion() const { return Query("ProductVersion"); }
    std::optional<std::string> LegalCopyright() const { return Query("LegalCopyright"); }
    std::optional<std::string> SpecialBuild() const { return Query("SpecialBuild"); }

private:
    std::optional<std::string> Query(const char *key) const;

    std::optional<VersionBlock> m_block;
    std::uint32_t m_translation = 0; ///< language in the high 16 bits, code page in the low
};
