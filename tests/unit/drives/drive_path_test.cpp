// The drives library's path and text rules, each against the Qt function the viewer used to
// apply, over tables of the cases where such rules go wrong.

#include "drive_path.h"
#include "label_text.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const char *const kPaths[] = { "", "/", "//", "///a//b/", ".", "./", "..", "../", "a/..", "a/../..", "/..", "/../a",
    "/a/../..", "a/./b/../c", "./a", "a//b", "a/b/", "/a/b/.", "/a/b/..", "..a", "a..", "a/...", "../../x", "x/../../y",
    "/./", "/.", "./.", "a/b/../../..", "./../a", "a/./", "/a/./../b", "a/b/c/../../d/./e//", "/media/cd/",
    "/media//cd/./", "back\\slash/x", "/Mag \xC3\x84 1995/../Disc" };

} // namespace

TEST(DrivePathTest, CleanPathIsQDirCleanPath)
{
    for (const char *path : kPaths)
        EXPECT_EQ(CleanPath(path), QDir::cleanPath(QString::fromUtf8(path)).toStdString()) << "[" << path << "]";
}

TEST(DrivePathTest, JoinPathIsQDirFilePath)
{
    for (const char *dir : kPaths) {
        for (const char *name : { "", "x", "/y", "x/", "a b" })
            EXPECT_EQ(JoinPath(dir, name), QDir(QString::fromUtf8(dir)).filePath(QString::fromUtf8(name)).toStdString())
                << "[" << dir << "] + [" << name << "]";
    }
}

TEST(DrivePathTest, AbsolutePathIsQFileInfosAbsoluteFilePath)
{
    for (const char *path : kPaths)
        EXPECT_EQ(AbsolutePath(path), QFileInfo(QString::fromUtf8(path)).absoluteFilePath().toStdString())
            << "[" << path << "]";
}

TEST(LabelTextTest, TrimSpaceIsQStringTrimmed)
{
    const char *const texts[] = { "", "  a  ", "\t\n\v\f\ra b\r", "\xC2\xA0x\xE2\x80\x80", "\xC2\x85y\xE3\x80\x80",
        "\xE2\x80\xA8z\xE2\x80\xA9", "\xE1\x9A\x80 \xE2\x80\xAF\xE2\x81\x9F", "\xE2\x80\x8B" /* zero width: no blank */,
        "a\xC2\xA0\xC2\xA0"
        "b",
        "\xC3\x84  " };
    for (const char *text : texts)
        EXPECT_EQ(TrimSpace(text), QString::fromUtf8(text).trimmed().toStdString()) << "[" << text << "]";
}

TEST(LabelTextTest, LeftUtf16IsQStringLeftAndLatin1IsQStringFromLatin1)
{
    const std::string astral = "\xF0\x9F\x93\x80"; // two UTF-16 units
    const std::string texts[] = { "MAG_1995", "\xC3\x84\xC3\x96", astral + "ab", "ab" + astral, std::string(300, 'x') };
    for (const std::string &text : texts) {
        for (const qsizetype units : { 0, 1, 2, 3, 4, 255 }) {
            const QString qt = QString::fromStdString(text).left(units);
            // Qt may cut a surrogate pair in two; the plain rule leaves the character out whole.
            if (!qt.isEmpty() && qt.back().isHighSurrogate())
                EXPECT_EQ(QString::fromStdString(LeftUtf16(text, static_cast<std::size_t>(units))), qt.chopped(1));
            else
                EXPECT_EQ(LeftUtf16(text, static_cast<std::size_t>(units)), qt.toStdString()) << text << " " << units;
        }
    }
    const std::string latin1 = "Caf\xE9 \x85\xA0\xFF";
    EXPECT_EQ(Latin1ToUtf8(latin1), QString::fromLatin1(latin1.c_str()).toStdString());
}

// ASCII letters only: "É" and "é" are different labels here, though QString's case-insensitive
// compare calls them equal.
TEST(LabelTextTest, LabelsMatchIgnoringAsciiCaseOnly)
{
    EXPECT_TRUE(SameLabel("MAG_1995", "mag_1995"));
    EXPECT_TRUE(SameLabel("", ""));
    EXPECT_FALSE(SameLabel("MAG_1995", "MAG_1996"));
    EXPECT_FALSE(SameLabel("MAG_1995", "MAG_199"));
    EXPECT_FALSE(SameLabel("[", "{")); // 0x5B and 0x7B differ by the case bit but are no letters
    EXPECT_FALSE(SameLabel("\xC3\x89", "\xC3\xA9"));
}
