// Writes the seed corpus of the settings fuzzer: settings files as the viewer writes them, one
// with a Latin-1 comment, the forms of QSettings' own quoting, and values a byte away from the
// forms the plain reader of the command-line programs reads itself.

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_seeds CORPUS_DIR\n");
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    const struct {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
        { "user.ini",
            "[General]\nMainWin=\"10,10,900,700,1\"\nResultWin=\"0,0,640,480,1\"\n"
            "ResultColumns=\"100,50,60,50,50,150,50,100\"\nNoAutoResults=1\nPromptCD=0\n" },
        { "machine.ini", "[General]\nAutoCD=0\nCD=/media/cdrom/\n\n[MAG]\nDisks\\MAG_1994=1\nDisks\\MAG_1995=1\n" },
        { "latin1.ini", "; Einstellungen f\xfcr Scrib\n[General]\nCD=/media/caf\xe9/\nAutoCD=1\n" },
        { "quoting.ini",
            "[General]\nCD=\"a, b\"\nSearchAvailable=@Variant(\\0\\0\\0\\x3\\0\\0\\0\\x1)\n"
            "%U00E9t%E9=1\nMainWin=@ByteArray(1,2,3,4,1)\n[MAG%2FDisks]\nMAG_1995=1\n" },
        { "damaged.ini", "[General\nAutoCD=0\nthis is not a setting\n" },
        { "near-plain.ini", "AutoCD=0\n[General]\nCD=\"/media/cdrom/\"\nImages=/a.iso;/b.iso\nMainWin=0 \n" },
        { "name-case.ini", "[General]\nautocd=1\nAutoCD=0\n[general]\nCD=/x/\n" },
    };
    for (const auto &seed : seeds)
        if (!Write(dir.filePath(QString::fromLatin1(seed.name)), seed.bytes))
            return 1;
    return 0;
}
