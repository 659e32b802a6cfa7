// The plain settings reader against the registry the viewer reads its settings through: for
// every file below, each value the plain reader answers is the registry's answer, and the
// plain forms the program writes are answered.

#include "ini_registry.h"
#include "plain_ini.h"
#include "registry_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const char *const kNames[] = { RegistryValues::kAutoCD.name, RegistryValues::kCD.name, RegistryValues::kImages.name };

class PlainIniTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.filePath(QStringLiteral("machine.ini")).toStdString(); }
    void Write(const std::string &text) const
    {
        QFile file(QString::fromStdString(Path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
    }
    // Every name the plain reader is sure of reads the same through the registry; returns which
    // names it was sure of.
    std::string CheckAgreement(const std::string &what) const
    {
        std::string sure;
        for (const char *name : kNames) {
            // Read first: the registry rewrites a Latin-1 file as UTF-8.
            const PlainIniFile::Answer plain = PlainIniFile(Path()).Value(name);
            const IniRegistry registry(dir.path());
            const auto text = registry.ReadString(Hive::LocalMachine, QString(), name);
            if (!plain.sure)
                continue;
            sure += std::string(sure.empty() ? "" : " ") + name;
            EXPECT_EQ(plain.text, text ? std::optional(text->toStdString()) : std::nullopt) << what << " " << name;
            EXPECT_EQ(plain.text ? DwordFromText(*plain.text) : std::nullopt,
                registry.ReadDword(Hive::LocalMachine, QString(), name))
                << what << " " << name;
            EXPECT_EQ(plain.text.has_value(), registry.HasValue(Hive::LocalMachine, QString(), name))
                << what << " " << name;
        }
        return sure;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PlainIniTest, EveryPlainAnswerIsTheRegistrysAndThePlainFormsAreAnswered)
{
    struct Case {
        const char *text;
        const char *sure; // the names answered
    };
    const Case cases[] = {
        // What the program writes, and what a person writes the same way.
        { "[General]\nAutoCD=0\nCD=/media/cdrom/\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=1\n", "AutoCD CD Images" },
        { "", "AutoCD CD Images" },
        { "[General]\nCD=\n", "AutoCD CD Images" },
        { "[General]\nCD=/media/my cd/\nImages=/discs/a.iso\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=0\n\n[MAG]\nDisks\\MAG_1995=1\nDisks\\MAG_1996=1\n", "AutoCD CD Images" },
        { "[MAG]\nDisks\\MAG_1995=1\n[General]\nAutoCD=0\n", "AutoCD CD Images" },
        { "AutoCD=0\nCD=/x/\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=abc\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=99999999999\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=4294967296\nCD=4294967295\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=00\n", "AutoCD CD Images" },
        { "[MAG]\nAutoCD=0\n", "AutoCD CD Images" },
        { "[General]\nCD=/x\n[Other]\nk=v\n[General]\nAutoCD=0\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=0", "AutoCD CD Images" },
        { "[General]\nMainWin=\"1,2,3\"\nAutoCD=0\nPromptCD=0\n", "AutoCD CD Images" },
        { "[X]\nk=a;b\n[General]\nAutoCD=0\n", "AutoCD CD Images" },
        { "[General]\nAutoCD=0\n[X]\nk=\"v;w\"\n", "AutoCD CD Images" },
        // A value that needs QSettings' rules: only that name is left to the registry.
        { "[General]\nCD=\"/media/cd\"\nAutoCD=0\n", "AutoCD Images" },
        { "[General]\nImages=\"/a.iso;/b.iso\"\n", "AutoCD CD" },
        { "[General]\nImages=/a.iso;/b.iso\n", "AutoCD CD" },
        { "[General]\nCD=/media/cd,x\n", "AutoCD Images" },
        { "[General]\nCD=@Invalid()\n", "AutoCD Images" },
        { "[General]\nCD=%41\n", "AutoCD Images" },
        { "[General]\nCD= /x\n", "AutoCD Images" },
        { "[General]\nCD=/x \n", "AutoCD Images" },
        { "[General]\nCD=a  b\n", "AutoCD Images" },
        { "[General]\nCD=/x#y\n", "AutoCD Images" },
        { "[General]\nAutoCD=+1\n", "CD Images" },
        { "[General]\nautocd=0\n", "CD Images" },
        { "[General]\nAutoCD=0\nAutoCD=1\n", "CD Images" },
        { "[General]\nAutoCD=0\n[General]\nAUTOCD=1\n", "CD Images" },
        // A file whose lines or names only QSettings can tell apart: nothing is answered.
        { "[general]\nAutoCD=0\n", "" },
        { "[%General]\nAutoCD=0\n", "" },
        { "[ General ]\nAutoCD=0\n", "" },
        { "[General]\n%41utoCD=0\n", "" },
        { "[General]\nAutoCD = 0\n", "" },
        { " AutoCD=0\n", "" },
        { "; comment\n[General]\nAutoCD=0\n", "" },
        { "# comment\n[General]\nAutoCD=0\n", "" },
        { "[General]\nAutoCD=0\r\nCD=/x\r\n", "" },
        { "[General]\nAutoCD=0\ngarbage\n", "" },
        { "[General]\nCD=/m\\\nAutoCD=0\n", "" },
        { "[General]\nCD=\"a\nAutoCD=0\n", "" },
        { "[General]\nCD=caf\xC3\xA9\n", "" },
        { "[General]\nCD=caf\xE9\n", "" }, // Latin-1
        { "\xEF\xBB\xBF[General]\nAutoCD=0\n", "" },
        { "[General]\nAutoCD=0\n[MAG]\nDisks\\MAG 1995=1\n", "" },
        { "[X]\n\\k=1\n[General]\nAutoCD=0\n", "" },
        { "[General]\nAutoCD=0\x01\n", "" },
        { "[General]\n\tAutoCD=0\n", "" },
        { "[General\nAutoCD=0\n", "" },
        { "[]\nAutoCD=0\n", "" },
        // A typed value anywhere makes the registry take the file as damaged.
        { "[General]\nAutoCD=0\nn=@Variant(x)\n", "" },
        { "[General]\nAutoCD=0\n[MainWin]\npic=@ByteArray(x)\n", "" },
    };
    for (const Case &c : cases) {
        Write(c.text);
        EXPECT_EQ(CheckAgreement(c.text), c.sure) << "[" << c.text << "]";
    }
}

TEST_F(PlainIniTest, OnlyAMissingFileIsSureAmongFilesThatCannotBeRead)
{
    EXPECT_EQ(CheckAgreement("missing"), "AutoCD CD Images");
    ASSERT_TRUE(QDir(dir.path()).mkdir("machine.ini"));
    EXPECT_EQ(CheckAgreement("a folder"), "");
    ASSERT_TRUE(QDir(dir.path()).rmdir("machine.ini"));
    ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
    EXPECT_EQ(CheckAgreement("a FIFO"), ""); // never opened for reading: it would block
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path())));
    Write("[General]\nAutoCD=0\n" + std::string(1 << 20, '\n'));
    EXPECT_EQ(CheckAgreement("beyond the size limit"), "");
    Write("[General]\nAutoCD=0\n" + std::string((1 << 20) - 19, '\n'));
    EXPECT_EQ(CheckAgreement("at the size limit"), "AutoCD CD Images");
}
