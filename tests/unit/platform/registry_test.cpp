// The settings store: defaults, types, damaged files, and writes that survive a kill.

#include "ini_registry.h"
#include "memory_registry.h"
#include "registry_values.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace RegistryValues;

namespace {

// The bytes go in as given, so a test controls the exact text, escapes and encoding of the file.
// ASSERT_* needs a function returning void, and a failure leaves only this helper, not the calling
// test. The QFile closes on return, so the content is on disk before a registry is made.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that is missing or cannot be opened gives the same empty array as an empty one, so a
// comparison with expected content fails instead of stopping the test.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// googletest builds a new fixture for each test, so every test starts with its own empty folder,
// removed again with the QTemporaryDir. The two paths are the files an IniRegistry given
// dir.path() uses for LocalMachine and CurrentUser.
class IniRegistryTest : public ::testing::Test {
protected:
    QString Machine() const { return dir.filePath(QStringLiteral("machine.ini")); }
    QString User() const { return dir.filePath(QStringLiteral("user.ini")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniRegistryTest, MissingFilesGiveEveryDefault)
{
    IniRegistry registry(dir.path());
    EXPECT_EQ(registry.Dword(Hive::LocalMachine, ScribKey(), kAutoCD.name, kAutoCD.fallback), 1u);
    EXPECT_EQ(registry.Dword(Hive::CurrentUser, ScribKey(), kPromptCD.name, kPromptCD.fallback), 1u);
    // This fallback is 0 where the two above are 1, so an answer that ignored the fallback passed
    // in would fail one of the three.
    EXPECT_EQ(registry.Dword(Hive::CurrentUser, ScribKey(), kSearchAvailable.name, kSearchAvailable.fallback), 0u);
    EXPECT_FALSE(registry.ReadString(Hive::LocalMachine, ScribKey(), kCD.name));
    EXPECT_FALSE(registry.ReadString(Hive::CurrentUser, ScribKey(), kMainWin.name));
    EXPECT_FALSE(registry.HasValue(Hive::LocalMachine, DisksKey("MAG"), "MAG_1995"));
    EXPECT_TRUE(registry.ValueNames(Hive::LocalMachine, DisksKey("MAG")).isEmpty());
    // Reading creates nothing.
    EXPECT_FALSE(QFile::exists(Machine()));
    EXPECT_FALSE(QFile::exists(User()));
}

TEST_F(IniRegistryTest, ValuesKeepTheirHiveKeyAndFileLayout)
{
    // None of the three nested folders exists, so the first write has to create the whole path.
    const QString config = dir.filePath(QStringLiteral("not/yet/there"));
    {
        // The block ends this registry before the second one is made, so what is read below can
        // only come from the files.
        IniRegistry registry(config);
        ASSERT_TRUE(registry.WriteDword(Hive::LocalMachine, ScribKey(), kAutoCD.name, 0));
        ASSERT_TRUE(registry.WriteString(Hive::LocalMachine, ScribKey(), kCD.name, "/media/cdrom/"));
        ASSERT_TRUE(registry.WriteString(Hive::CurrentUser, ScribKey(), kMainWin.name, "10,20,640,480,1"));
        ASSERT_TRUE(registry.WriteDword(Hive::LocalMachine, DisksKey("MAG"), "MAG_1995", 1));
        ASSERT_TRUE(registry.WriteDword(Hive::LocalMachine, DisksKey("MAG"), "MAG_1996", 1));
        ASSERT_TRUE(registry.DeleteValue(Hive::LocalMachine, DisksKey("MAG"), "MAG_1996"));
        // Deleting a value that was never stored counts as success: the result says whether the
        // store is in the wanted state, not whether something was removed.
        ASSERT_TRUE(registry.DeleteValue(Hive::LocalMachine, DisksKey("MAG"), "NEVER_THERE"));
    }
    IniRegistry again(config);
    // ReadDword gives an optional, so a stored 0 is told apart from a missing value, which Dword
    // with a fallback would hide.
    EXPECT_EQ(again.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name), 0u);
    EXPECT_EQ(again.ReadString(Hive::LocalMachine, ScribKey(), kCD.name), QString("/media/cdrom/"));
    EXPECT_EQ(again.ReadString(Hive::CurrentUser, ScribKey(), kMainWin.name), QString("10,20,640,480,1"));
    // Each hive has its own file.
    EXPECT_FALSE(again.HasValue(Hive::CurrentUser, ScribKey(), kAutoCD.name));
    EXPECT_FALSE(again.HasValue(Hive::LocalMachine, ScribKey(), kMainWin.name));
    EXPECT_EQ(again.ValueNames(Hive::LocalMachine, DisksKey("MAG")), QStringList { "MAG_1995" });

    // The layout other programs (the sample archive) write and read: [General] and groups.
    QSettings machine(again.FilePath(Hive::LocalMachine), QSettings::IniFormat);
    // Values directly under ScribKey() carry no group for QSettings, while DisksKey("MAG") becomes
    // the path MAG/Disks. The comparison is on text because an INI file holds no number type.
    EXPECT_EQ(machine.value("AutoCD").toString(), "0");
    EXPECT_EQ(machine.value("MAG/Disks/MAG_1995").toString(), "1");
    EXPECT_FALSE(machine.contains("MAG/Disks/MAG_1996"));
    // QSettings hides the [General] header from its callers, so only the raw bytes can show that
    // it is there.
    EXPECT_TRUE(ReadFile(again.FilePath(Hive::LocalMachine)).contains("[General]"));
}

TEST_F(IniRegistryTest, ReadsAFileWrittenByQSettingsDirectly)
{
    {
        // QSettings writes its pending changes when it is destroyed. The block forces that before
        // the registry looks at the file.
        QSettings machine(Machine(), QSettings::IniFormat);
        machine.setValue("AutoCD", 1);
        machine.setValue("MAG/Disks/MAG_1994", 1);
        machine.setValue("OTHER/Disks/OTHER_ALL", 1);
    }
    IniRegistry registry(dir.path());
    EXPECT_EQ(registry.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name), 1u);
    EXPECT_EQ(registry.ReadDword(Hive::LocalMachine, DisksKey("MAG"), "MAG_1994"), 1u);
    EXPECT_TRUE(registry.HasValue(Hive::LocalMachine, DisksKey("OTHER"), "OTHER_ALL"));
}

TEST_F(IniRegistryTest, NamesMatchWithoutRegardToCaseAsInTheRegistry)
{
    // In an INI file QSettings keeps deeper groups in the key, split by backslashes, so this line
    // is the value Mag/Disks/Mag_1995.
    WriteFile(Machine(), "[Mag]\nDisks\\Mag_1995=1\n");
    IniRegistry registry(dir.path());
    EXPECT_TRUE(registry.HasValue(Hive::LocalMachine, DisksKey("MAG"), "MAG_1995"));
    // Writing under another spelling replaces the value instead of adding a second one.
    ASSERT_TRUE(registry.WriteDword(Hive::LocalMachine, DisksKey("MAG"), "MAG_1995", 1));
    // The key is asked for in a third spelling. A write that had added MAG_1995 beside Mag_1995
    // would give 2 names here.
    EXPECT_EQ(registry.ValueNames(Hive::LocalMachine, DisksKey("mag")).size(), 1);
    ASSERT_TRUE(registry.DeleteValue(Hive::LocalMachine, DisksKey("MAG"), "mag_1995"));
    EXPECT_FALSE(registry.HasValue(Hive::LocalMachine, DisksKey("Mag"), "Mag_1995"));
}

TEST_F(IniRegistryTest, ValuesOfTheWrongTypeReadAsMissing)
{
    // An empty optional means the value must read as missing for that type. The same line can be
    // missing as a number and still be present as text.
    struct Case {
        const char *line;
        std::optional<std::uint32_t> dword;
        std::optional<QString> string;
    };
    // A number is plain decimal from 0 to 4294967295 (2^32 - 1), with blanks around it allowed:
    // one more, a sign or a 0x prefix makes it missing. "V=" is a present but empty string, not a
    // missing one. QSettings splits an unquoted value at its commas into a list, and the reader
    // has to give it back as the one text it was.
    const Case cases[] = {
        { "V=1", 1u, QString("1") },
        { "V= 42 ", 42u, QString("42") },
        { "V=4294967295", 4294967295u, QString("4294967295") },
        { "V=4294967296", std::nullopt, QString("4294967296") }, // beyond a DWORD
        { "V=-1", std::nullopt, QString("-1") },
        { "V=yes", std::nullopt, QString("yes") },
        { "V=0x10", std::nullopt, QString("0x10") },
        { "V=", std::nullopt, QString("") },
        { "V=@Rect(1 2 3 4)", std::nullopt, std::nullopt }, // a QSettings variant, no text
        { "V=@ByteArray(d:\\\\)", std::nullopt, std::nullopt },
        { "V=10,20,640,480,1", std::nullopt, QString("10,20,640,480,1") }, // unquoted list
        { "V=\"10,20,640,480,1\"", std::nullopt, QString("10,20,640,480,1") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh file per case: QSettings knows a file again by its size and time stamp.
        const QTemporaryDir caseDir;
        WriteFile(caseDir.filePath("machine.ini"), QByteArray("[General]\n") + c.line + "\n");
        IniRegistry registry(caseDir.path());
        EXPECT_EQ(registry.ReadDword(Hive::LocalMachine, ScribKey(), "V"), c.dword);
        EXPECT_EQ(registry.ReadString(Hive::LocalMachine, ScribKey(), "V"), c.string);
        // No row holds 7, so getting 7 proves that the fallback was used: "V=42" gives 42, "V=yes"
        // gives 7.
        EXPECT_EQ(registry.Dword(Hive::LocalMachine, ScribKey(), "V", 7), c.dword.value_or(7));
    }
}

TEST_F(IniRegistryTest, DamagedFilesReadAsEmptyAndAreReplacedByTheNextWrite)
{
    // The content is a QByteArray and not a C string, because one row holds NUL bytes and the kept
    // copy is later compared over its full length.
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The NUL row needs its length spelt out, as a plain C string would end at the first NUL: 10
    // bytes for the header line, 9 for AutoCD=0 and its newline and 3 NULs make 22. The "too
    // large" row is 19 bytes of valid settings and then 2 << 20 = 2097152 more. In the escape row
    // \x40 is '@', so a search for a literal "@Variant" would miss it. In the last row a backslash
    // joins two lines, and the second, having its own '=', looks like an ordinary setting when
    // taken alone.
    const Case cases[] = {
        { "unclosed section", "[General\nAutoCD=0\n" },
        { "line without '='", "[General]\nAutoCD=0\nthis is not a setting\n" },
        { "NUL bytes", QByteArray("[General]\nAutoCD=0\n\0\0\0", 22) },
        { "not UTF-8 nor Latin-1 text", "[General]\nAutoCD=0\nCD=\xff\x01\n" },
        { "binary", QByteArray(300, '\x01') },
        { "too large", "[General]\nAutoCD=0\n" + QByteArray(2 << 20, 'x') },
        // Typed values make QSettings decode the file's bytes (QDataStream, images): the 23
        // bytes below had it ask for 46.8 GB.
        { "@Variant value", "[General]\nAutoCD=0\nn=@Variant(\\0\\0\\0\"1t01)\n" },
        { "@ByteArray value", "[General]\nAutoCD=0\n[MainWin]\npic=@ByteArray(PNG data)\n" },
        { "typed value spelt with an escape", "[General]\nAutoCD=0\nn=\\x40Variant(x)\n" },
        { "typed value after a line join", "[General]\nAutoCD=0\nn=\\\n@Variant(x=)\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir caseDir;
        WriteFile(caseDir.filePath("machine.ini"), c.bytes);
        IniRegistry registry(caseDir.path());
        // All rows but "binary" hold a readable AutoCD=0. It must not show through: a damaged file
        // is refused as a whole, so the answer is the fallback 1 and not the 0 that stands before
        // the damage.
        EXPECT_FALSE(registry.HasValue(Hive::LocalMachine, ScribKey(), kAutoCD.name));
        EXPECT_EQ(registry.Dword(Hive::LocalMachine, ScribKey(), kAutoCD.name, kAutoCD.fallback), 1u);
        EXPECT_TRUE(registry.ValueNames(Hive::LocalMachine, ScribKey()).isEmpty());

        // The capture spans both writes, and the comparison below is with one exact message. That
        // is what proves that the second write stays silent.
        testing::internal::CaptureStderr();
        // kPromptCD serves only as a second name in this hive. It is read back after the AutoCD
        // write, so the new file must keep earlier values and not start afresh at each write.
        ASSERT_TRUE(registry.WriteDword(Hive::LocalMachine, ScribKey(), kPromptCD.name, 0));
        ASSERT_TRUE(registry.WriteDword(Hive::LocalMachine, ScribKey(), kAutoCD.name, 1));
        const std::string said = testing::internal::GetCapturedStderr();
        IniRegistry again(caseDir.path());
        EXPECT_EQ(again.ReadDword(Hive::LocalMachine, ScribKey(), kPromptCD.name), 0u);
        EXPECT_EQ(again.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name), 1u);
        // Nothing of the damaged file is lost: it is kept aside, and the user is told, once.
        const QString kept = caseDir.filePath("machine.ini.damaged");
        // The copy has to match byte for byte, NULs and invalid text included, so it cannot have
        // passed through a text conversion.
        EXPECT_EQ(ReadFile(kept), c.bytes);
        EXPECT_EQ(said,
            "Scrib: " + caseDir.filePath("machine.ini").toStdString() + " could not be read; it is kept as "
                + kept.toStdString() + " and a new one is written\n");
    }
}

// A byte that is not UTF-8 (a comment or value saved by an editor in Latin-1) does not cost the
// user their settings: the file is read as Latin-1 text, and every value survives the next write.
TEST_F(IniRegistryTest, ALatin1FileIsReadAsLatin1AndKeepsEveryValue)
{
    // 0xFC alone is not valid UTF-8 but is a letter in Latin-1. Here the odd byte sits in a
    // comment, in machine.ini below it sits inside a value, so both places are covered.
    WriteFile(User(),
        "; Einstellungen f\xfcr Scrib\n[General]\nMainWin=\"10,10,900,700,1\"\nNoAutoResults=1\n"
        "ResultColumns=\"100,50,60,50,50,150,50,100\"\n");
    WriteFile(Machine(), "[General]\nCD=/media/caf\xe9/\nAutoCD=0\n");
    IniRegistry registry(dir.path());
    EXPECT_EQ(registry.ReadString(Hive::CurrentUser, ScribKey(), kMainWin.name), QStringLiteral("10,10,900,700,1"));
    EXPECT_EQ(registry.ReadString(Hive::LocalMachine, ScribKey(), kCD.name), QStringLiteral("/media/caf\u00e9/"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(registry.WriteString(Hive::CurrentUser, ScribKey(), kMainWin.name, "0,0,1200,750,1"));
    // Silence here and the absence of a .damaged file at the end show that such a file is not put
    // through the handling of damaged ones.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    IniRegistry again(dir.path());
    EXPECT_EQ(again.ReadString(Hive::CurrentUser, ScribKey(), kMainWin.name), QStringLiteral("0,0,1200,750,1"));
    // This value and ResultColumns were not written by the test, so they can only have come
    // through the rewrite of the file for MainWin.
    EXPECT_EQ(again.ReadDword(Hive::CurrentUser, ScribKey(), kNoAutoResults.name), 1u);
    EXPECT_EQ(again.ReadString(Hive::CurrentUser, ScribKey(), kResultColumns.name),
        QStringLiteral("100,50,60,50,50,150,50,100"));
    EXPECT_EQ(again.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name), 0u);
    EXPECT_FALSE(QFile::exists(User() + ".damaged"));
}

// A FIFO (or device) in place of a settings file is never opened for reading, which would wait
// for a writer for ever, nor replaced by a file.
TEST_F(IniRegistryTest, AFifoInPlaceOfASettingsFileIsNeitherWaitedOnNorReplaced)
{
    // encodeName turns the QString into the bytes the system uses for file names, as the POSIX
    // call takes no QString. The FIFO must be there before the registry first touches the path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(User()).constData(), 0600), 0);
    IniRegistry registry(dir.path());
    EXPECT_EQ(registry.Dword(Hive::CurrentUser, ScribKey(), kPromptCD.name, kPromptCD.fallback), 1u);
    EXPECT_TRUE(registry.ValueNames(Hive::CurrentUser, ScribKey()).isEmpty());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(registry.WriteDword(Hive::CurrentUser, ScribKey(), kPromptCD.name, 0));
    // The second refusal adds no second message: the captured text below is one line for two
    // failed writes.
    EXPECT_FALSE(registry.WriteDword(Hive::CurrentUser, ScribKey(), kPromptCD.name, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Scrib: " + User().toStdString() + " is not a regular file; settings are not saved there\n");
    struct stat st { };
    // lstat does not follow links, so a FIFO moved away and replaced by a link to it would be
    // noticed as well.
    ASSERT_EQ(::lstat(QFile::encodeName(User()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniRegistryTest, AnUnreadableFileGivesDefaultsAndRefusesWrites)
{
    // user.ini is a directory: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("user.ini"));
    // Failure stays within one hive: user.ini blocks CurrentUser, while machine.ini in the same
    // folder can still be created and written.
    IniRegistry registry(dir.path());
    EXPECT_EQ(registry.Dword(Hive::CurrentUser, ScribKey(), kPromptCD.name, kPromptCD.fallback), 1u);
    EXPECT_FALSE(registry.WriteDword(Hive::CurrentUser, ScribKey(), kPromptCD.name, 0));
    // The other hive is not affected.
    EXPECT_TRUE(registry.WriteDword(Hive::LocalMachine, ScribKey(), kAutoCD.name, 0));
    EXPECT_EQ(registry.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name), 0u);
}

TEST_F(IniRegistryTest, AWriteThatCannotBeStoredReportsFalse)
{
    // A regular file stands where a folder would be needed, so "plainfile/config" cannot be
    // created whatever the user's permissions. A read-only folder would not stop a test run as
    // root.
    WriteFile(dir.filePath("plainfile"), "x");
    IniRegistry registry(dir.filePath("plainfile/config"));
    EXPECT_FALSE(registry.WriteDword(Hive::LocalMachine, ScribKey(), kAutoCD.name, 0));
    EXPECT_FALSE(registry.WriteString(Hive::CurrentUser, ScribKey(), kMainWin.name, "1,2,3,4,1"));
}

TEST_F(IniRegistryTest, NamesThatWouldNameAnotherKeyAreRefused)
{
    // Both separators are refused in a value name: "A/B" under MAG/Disks would otherwise be value
    // B of the key MAG/Disks/A. An empty name and an empty part within a key are refused too. The
    // last two checks make sure that the refused writes left nothing behind.
    IniRegistry registry(dir.path());
    EXPECT_FALSE(registry.WriteDword(Hive::LocalMachine, DisksKey("MAG"), "A/B", 1));
    EXPECT_FALSE(registry.WriteDword(Hive::LocalMachine, DisksKey("MAG"), "A\\B", 1));
    EXPECT_FALSE(registry.WriteDword(Hive::LocalMachine, DisksKey("MAG"), "", 1));
    EXPECT_FALSE(registry.WriteDword(Hive::LocalMachine, "MAG//Disks", "X", 1));
    EXPECT_FALSE(registry.HasValue(Hive::LocalMachine, DisksKey("MAG"), "A/B"));
    EXPECT_TRUE(registry.ValueNames(Hive::LocalMachine, "MAG").isEmpty());
}

// A writer killed at any moment leaves a file that reads as one of the states it wrote: the
// old value or the new one, never a torn mix.
TEST_F(IniRegistryTest, AWriterKilledMidWriteLeavesAWholeFile)
{
    // The long text keeps each written file above 4000 bytes. It ends in a letter, so the number
    // appended to it can be cut off and parsed again.
    const QString payload(4000, QLatin1Char('p'));
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Without this the reader would find the previous round's Counter, already 3 or more, and
        // stop waiting before the new writer had written anything.
        QFile::remove(Machine());
        // The child must never leave its loop, or it would go on running the tests as a second
        // process. SIGKILL also runs no destructors, so the child's copy of the fixture does not
        // remove the folder the parent still uses.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniRegistry writer(dir.path());
            for (std::uint32_t i = 1;; ++i) {
                // Both values change together in one file, the string last.
                writer.WriteDword(Hive::LocalMachine, ScribKey(), "Counter", i);
                writer.WriteString(Hive::LocalMachine, ScribKey(), "Payload", payload + QString::number(i));
            }
        }
        // This one reader is asked again and again while another process replaces the file, so it
        // has to notice changes it did not make itself. The wait ends at 2000 steps of 5 ms, about
        // 10 seconds plus the reads, so a writer that gets nowhere cannot hang the test.
        IniRegistry reader(dir.path());
        // Let the writer get going (a few complete writes), then kill it wherever it is.
        for (int wait = 0; wait < 2000 && reader.Dword(Hive::LocalMachine, ScribKey(), "Counter", 0) < 3u; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The pause grows from 100 to 800 microseconds over the eight rounds, which moves the kill
        // to different points of the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(100 * (round + 1)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it has ended before the file is judged, so both
        // reads below see the same final state, and no zombie is left.
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto counter = reader.ReadDword(Hive::LocalMachine, ScribKey(), "Counter");
        const auto text = reader.ReadString(Hive::LocalMachine, ScribKey(), "Payload");
        ASSERT_TRUE(counter.has_value());
        ASSERT_TRUE(text.has_value());
        ASSERT_TRUE(text->startsWith(payload));
        // Killed after Payload 5, the file gives 5 and 5; killed between Counter 6 and Payload 6,
        // it gives 5 and 6. Both pass. A cut-off number fails, and an empty one parses as 0, which
        // cannot fit a Counter that has reached 3.
        const std::uint32_t written = text->mid(payload.size()).toUInt();
        // Payload i is written after Counter i and before Counter i+1.
        EXPECT_TRUE(written == *counter || written + 1 == *counter) << written << " " << *counter;
    }
}

// The in-memory store has to follow the same rules as the file store: fallbacks, names without
// regard to case, separate hives, and wrong types read as missing. Otherwise tests built on it
// would prove little about the real one.
TEST(MemoryRegistryTest, KeepsTypesAndFailsWritesOnRequest)
{
    MemoryRegistry registry;
    EXPECT_EQ(registry.Dword(Hive::LocalMachine, ScribKey(), kAutoCD.name, kAutoCD.fallback), 1u);
    ASSERT_TRUE(registry.WriteDword(Hive::LocalMachine, DisksKey("MAG"), "MAG_1995", 1));
    EXPECT_TRUE(registry.HasValue(Hive::LocalMachine, DisksKey("mag"), "mag_1995"));
    EXPECT_EQ(registry.ValueNames(Hive::LocalMachine, DisksKey("MAG")), QStringList { "MAG_1995" });
    EXPECT_FALSE(registry.HasValue(Hive::CurrentUser, DisksKey("MAG"), "MAG_1995"));

    // SetRaw stores a variant past the typed writers. QVariant would willingly turn a QByteArray
    // into a string, so the reader has to check the stored type and not just convert.
    registry.SetRaw(Hive::LocalMachine, ScribKey(), kCD.name, QVariant(QByteArray("d:\\")));
    EXPECT_FALSE(registry.ReadString(Hive::LocalMachine, ScribKey(), kCD.name));
    registry.SetRaw(Hive::LocalMachine, ScribKey(), kAutoCD.name, QVariant(QStringLiteral("on")));
    EXPECT_FALSE(registry.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name));

    // The switch covers deleting as well as writing. A failed delete must leave the value in
    // place, and reads go on working.
    registry.SetFailWrites(true);
    EXPECT_FALSE(registry.WriteDword(Hive::CurrentUser, ScribKey(), kPromptCD.name, 0));
    EXPECT_FALSE(registry.DeleteValue(Hive::LocalMachine, DisksKey("MAG"), "MAG_1995"));
    EXPECT_TRUE(registry.HasValue(Hive::LocalMachine, DisksKey("MAG"), "MAG_1995"));
}

// Each declaration against the file, name and default of the design, transcribed here: a read
// of an empty store gives the default, a write lands in that hive under that name and nowhere
// else.
TEST(DeclaredSettings, AreReadAndWrittenInTheirHiveUnderTheirNameWithTheirDefault)
{
    // The hive, name and fallback are repeated beside the setting on purpose: taken from the
    // setting itself, they would agree with any mistake in its declaration.
    struct DwordCase {
        DwordSetting setting;
        Hive hive;
        const char *name;
        std::uint32_t fallback;
    };
    // A newly declared setting is not checked until it gets a row here, or in the string table
    // below.
    const DwordCase dwords[] = {
        { kAutoCD, Hive::LocalMachine, "AutoCD", 1 },
        { kPromptCD, Hive::CurrentUser, "PromptCD", 1 },
        { kSearchAvailable, Hive::CurrentUser, "SearchAvailable", 0 },
        { kNoAutoResults, Hive::CurrentUser, "NoAutoResults", 0 },
        { kInvert, Hive::CurrentUser, "Invert", 0 },
        { kTwoPages, Hive::CurrentUser, "TwoPages", 0 },
    };
    for (const DwordCase &c : dwords) {
        // A new store for each row, so a value written for an earlier row cannot satisfy a later
        // one.
        MemoryRegistry registry;
        EXPECT_EQ(registry.ReadSetting(c.setting), c.fallback) << c.name;
        // 7 is neither of the fallbacks in the table, so reading it back cannot be mistaken for a
        // default.
        ASSERT_TRUE(registry.WriteSetting(c.setting, 7)) << c.name;
        // The read goes by the plain name under the empty key, not through the setting, so it
        // shows where the value really landed: at the top of the hive.
        EXPECT_EQ(registry.ReadDword(c.hive, QString(), QString::fromLatin1(c.name)), 7u) << c.name;
        const Hive other = c.hive == Hive::CurrentUser ? Hive::LocalMachine : Hive::CurrentUser;
        EXPECT_FALSE(registry.HasValue(other, QString(), QString::fromLatin1(c.name))) << c.name;
        EXPECT_EQ(registry.ReadSetting(c.setting), 7u) << c.name;
    }
    // There is no fallback column: a string setting that was never written reads as nullopt, and
    // the caller decides what that means.
    struct StringCase {
        StringSetting setting;
        Hive hive;
        const char *name;
    };
    const StringCase strings[] = {
        { kCD, Hive::LocalMachine, "CD" },
        { kImages, Hive::CurrentUser, "Images" },
        { kMainWin, Hive::CurrentUser, "MainWin" },
        { kResultWin, Hive::CurrentUser, "ResultWin" },
        { kResultColumns, Hive::CurrentUser, "ResultColumns" },
    };
    for (const StringCase &c : strings) {
        MemoryRegistry registry;
        EXPECT_EQ(registry.ReadSetting(c.setting), std::nullopt) << c.name;
        ASSERT_TRUE(registry.WriteSetting(c.setting, QStringLiteral("x"))) << c.name;
        EXPECT_EQ(registry.ReadString(c.hive, QString(), QString::fromLatin1(c.name)), QStringLiteral("x")) << c.name;
        const Hive other = c.hive == Hive::CurrentUser ? Hive::LocalMachine : Hive::CurrentUser;
        EXPECT_FALSE(registry.HasValue(other, QString(), QString::fromLatin1(c.name))) << c.name;
    }
}
