// The version reader: strings are found through the translation table, so a block without one
// (or with strings under another table) answers nothing, as the about box relies on.

#include "project_rc_version.h"

#include "scrib_version.h"

#include <gtest/gtest.h>

TEST(ProjectRcVersionTest, TheProgramsBlockGivesItsNameVersionAndNotice)
{
    const TProjectRCVersion version;
    EXPECT_EQ(version.ProductName(), "Scrib");
    EXPECT_EQ(version.ProductVersion(), SCRIB_PRODUCT_VERSION);
    EXPECT_EQ(version.LegalCopyright(), SCRIB_LEGAL_COPYRIGHT);
    EXPECT_EQ(version.SpecialBuild().has_value(), sizeof(SCRIB_SPECIAL_BUILD) > 1);
}

TEST(ProjectRcVersionTest, StringsAreLookedUpUnderTheSwappedTranslation)
{
    VersionBlock block;
    block.translation = 0x04B0'0407; // German, Unicode: the table "040704b0"
    block.values["\\StringFileInfo\\040704b0\\ProductName"] = "Name";
    block.values["\\StringFileInfo\\040704b0\\SpecialBuild"] = "private build";
    block.values["\\StringFileInfo\\040904e4\\ProductVersion"] = "9.9"; // another table: not seen
    const TProjectRCVersion version(block);
    EXPECT_EQ(version.ProductName(), "Name");
    EXPECT_EQ(version.SpecialBuild(), "private build");
    EXPECT_FALSE(version.ProductVersion());
    EXPECT_FALSE(version.LegalCopyright());
}

TEST(ProjectRcVersionTest, ABlockWithoutTranslationTableOrNoBlockAnswersNothing)
{
    VersionBlock block = VersionBlock::Program();
    block.translation.reset();
    for (const TProjectRCVersion &version : { TProjectRCVersion(block), TProjectRCVersion(std::nullopt) }) {
        EXPECT_FALSE(version.ProductName());
        EXPECT_FALSE(version.ProductVersion());
        EXPECT_FALSE(version.LegalCopyright());
        EXPECT_FALSE(version.SpecialBuild());
    }
}

TEST(ProjectRcVersionTest, TheVersionLineIsNameAndVersion)
{
    const std::string expected = std::string("Scrib ") + SCRIB_PRODUCT_VERSION;
    if (sizeof(SCRIB_SPECIAL_BUILD) > 1)
        EXPECT_EQ(ScribVersionLine(), expected + " (" SCRIB_SPECIAL_BUILD ")");
    else
        EXPECT_EQ(ScribVersionLine(), expected);
}
