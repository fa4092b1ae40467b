// keepwire-icons OUTDIR SIZE...: writes the program's picture as
// OUTDIR/<size>x<size>/apps/keepwire.png for the desktop's icon theme.
#include "gui/TrayPictures.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: keepwire-icons OUTDIR SIZE...\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 16 || size % 16 != 0) {
            std::fprintf(stderr, "keepwire-icons: size %s is not a multiple of 16\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = dir + QStringLiteral("/keepwire.png");
        if (!QDir().mkpath(dir) || !TrayPictures::draw(TrayPictures::Kind::Normal, size).save(file, "PNG")) {
            std::fprintf(stderr, "keepwire-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
