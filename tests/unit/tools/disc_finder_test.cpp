// DiscFinder against the viewer's own drive list (MakeCdDriveList over the registry and
// SystemVolumes): the same drives in the same order and the same disc for a label, whether the
// settings are plain or need the registry module; and a program using it loads no Qt.

#include "cd_drive_list.h"
#include "disc_finder.h"
#include "ini_registry.h"
#include "registry_values.h"
#include "system_volumes.h"
#include "tool_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

class DiscFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names mix upper and lower case so that labels can be looked up in the other case.
        // chosen/MAG_1995 repeats a name from discs in a folder that is reached only through the
        // "CD" setting.
        for (const char *sub : { "config", "discs/MAG_1995", "discs/mag_1996", "discs/Other", "chosen/MAG_1995" })
            ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
        Write("discs/zz.iso", "not a disc image"); // listed as a drive, with no label
        Write("elsewhere/a.iso", "");
        Write("elsewhere/b c.iso", "");
    }
    QString Path(const QString &relative) const { return dir.filePath(relative); }
    void Write(const QString &relative, const QByteArray &bytes) const
    {
        // QFile::open creates no folders, so the parent of the file is made first.
        QDir(dir.path()).mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        // Truncating matters because the cases rewrite the same two settings files: nothing of a
        // longer earlier text may remain.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The viewer's list: its registry and volumes, with the images its "Images" setting names.
    QStringList ViewerDrives() const
    {
        const IniRegistry registry(Path("config"));
        VolumeSources sources = DefaultVolumeSources(QString::fromStdString(ProgramDirectory()));
        sources.discFolderBases = QStringList { Path("discs") };
        const auto images = registry.ReadString(Hive::CurrentUser, QString(), RegistryValues::kImages.name);
        for (const std::string &image : ImagesOfSetting(images.value_or(QString()).toStdString()))
            sources.discImages << QString::fromStdString(image);
        m_viewerVolumes = std::make_unique<SystemVolumes>(sources);
        return MakeCdDriveList(registry, *m_viewerVolumes).Roots();
    }
    DiscFinder Finder() const
    {
        DiscFinderOptions options;
        options.configDir = Path("config").toStdString();
        options.discsDir = Path("discs").toStdString();
        return DiscFinder(options);
    }

    QTemporaryDir dir;
    mutable std::unique_ptr<SystemVolumes> m_viewerVolumes;
};

// Brings the finder's list to the viewer's type, so that one comparison covers the drives, their
// number and their order.
QStringList QtList(const std::vector<std::string> &list)
{
    QStringList out;
    for (const std::string &item : list)
        out << QString::fromStdString(item);
    return out;
}

} // namespace

TEST_F(DiscFinderTest, TheDrivesAndTheDiscOfALabelAreTheViewers)
{
    const QString chosen = Path("chosen");
    struct Case {
        QString machine, user;
        bool module; // the settings need the registry module
    };
    // A quoted value that counts, or the section name in lower case, makes a row expect the
    // registry module. The quoted "CD" beside AutoCD=1 does not.
    const Case cases[] = {
        { "", "", false },
        { "[General]\nAutoCD=0\nCD=" + chosen + "\n", "", false },
        { "[General]\nAutoCD=0\nCD=\"" + chosen + "/\"\n", "", true },
        { "[General]\nAutoCD=0\nCD=\n", "", false },
        { "[General]\nAutoCD=1\nCD=\"ignored\"\n", "", false }, // "CD" counts only without "AutoCD"
        { "[General]\nAutoCD=0\n", "[General]\nImages=" + Path("elsewhere/a.iso") + "\n", false },
        { "", "[General]\nImages=\"" + Path("elsewhere/a.iso") + "; " + Path("elsewhere/b c.iso") + ";;\"\n", true },
        { "[general]\nAutoCD=0\nCD=" + chosen + "\n", "", true },
    };
    // Both files are written anew, even when empty, before either list is built, so no setting
    // carries over from the row before.
    for (const Case &c : cases) {
        Write("config/machine.ini", c.machine.toUtf8());
        Write("config/user.ini", c.user.toUtf8());
        const DiscFinder finder = Finder();
        const QStringList viewer = ViewerDrives();
        EXPECT_EQ(QtList(finder.Drives()), viewer) << c.machine.toStdString() << c.user.toStdString();
        EXPECT_EQ(finder.UsedSettingsModule(), c.module) << c.machine.toStdString() << c.user.toStdString();
        for (const char *label : { "MAG_1995", "mag_1995", "MAG_1996", "other", "zz", "a", "missing" }) {
            // A new list for each label lets every lookup start from the same state, whatever the
            // one before it did.
            CdDriveList drives(viewer);
            const auto root = drives.FindDriveWithLabel(label, *m_viewerVolumes);
            // A null root becomes nullopt, so the two sides must also agree that a label has no
            // disc.
            EXPECT_EQ(finder.FindDisc(label), root ? std::optional(root->toStdString()) : std::nullopt) << label;
        }
    }
}

// The 26 drive letters bound the mounted drives only: the 27th disc folder is found, and only
// past the far larger bound of disc folders and images are the rest left out, by both alike.
TEST_F(DiscFinderTest, DiscFoldersAreCountedApartFromTheDriveLetters)
{
    // With the three folders of SetUp, one folder past the bound: D0000..D4093, MAG_1995, Other,
    // then mag_1996 (sorted by bytes) and the image are left out.
    const int folders = static_cast<int>(kMaxDiscCopies) + 1 - 3;
    for (int i = 0; i < folders; ++i)
        ASSERT_TRUE(QDir(Path("discs")).mkdir(QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'))));
    const DiscFinder finder = Finder();
    const QStringList viewer = ViewerDrives();
    EXPECT_EQ(QtList(finder.Drives()), viewer);
    EXPECT_EQ(finder.Drives().size(), kMaxDiscCopies);
    for (const char *label : { "D0026", "D4093", "other", "mag_1996", "zz" }) {
        CdDriveList drives(viewer);
        const auto root = drives.FindDriveWithLabel(label, *m_viewerVolumes);
        EXPECT_EQ(finder.FindDisc(label), root ? std::optional(root->toStdString()) : std::nullopt) << label;
        const bool inside = std::string_view(label) != "mag_1996" && std::string_view(label) != "zz";
        EXPECT_EQ(finder.FindDisc(label).has_value(), inside) << label;
    }
}

// Plain settings: the probe program neither links nor loads any Qt library.
TEST_F(DiscFinderTest, AProgramUsingItLoadsNoQt)
{
    Write("config/machine.ini", "[General]\nAutoCD=1\n");
    const std::string probe = ProgramDirectory() + "/disc_finder_probe";
    // ldd lists what the program is linked against, and the probe prints the Qt libraries mapped
    // when it ends, so one output covers both linking and loading at run time.
    const std::string command = "ldd " + probe + "; " + probe + " " + Path("config").toStdString() + " "
        + Path("discs").toStdString() + " mag_1996";
    // pclose as the deleter closes the pipe on every way out, a failed assertion included.
    const std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, got);
    // This line shows that the probe ran and found its disc; without it the missing Qt names would
    // prove nothing.
    EXPECT_NE(out.find("found " + Path("discs/mag_1996/").toStdString()), std::string::npos) << out;
    EXPECT_NE(out.find("libc.so"), std::string::npos) << "ldd listed the libraries: " << out;
    EXPECT_EQ(out.find("libQt6"), std::string::npos) << out;
}
