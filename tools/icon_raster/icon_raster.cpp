// scrib-icon-raster SVG SIZE OUT.png: draws the program icon at SIZE x SIZE pixels for the icon
// theme's fixed-size folders, so no drawn copy of the icon needs to be kept in the tree.

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "Usage: scrib-icon-raster SVG SIZE OUT.png\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    if (!ok || size < 16 || size > 1024) {
        std::fprintf(stderr, "scrib-icon-raster: size must be 16..1024\n");
        return 1;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "scrib-icon-raster: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "scrib-icon-raster: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
