// SPDX-License-Identifier: GPL-3.0-or-later
// keepwire-icons OUTDIR SIZE...: writes the program's picture for the
// desktop's icon theme, as OUTDIR/<size>x<size>/apps/keepwire.png for each
// size and OUTDIR/scalable/apps/keepwire.svg.
#include "gui/TrayPictures.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

constexpr int smallestSize = 16;
constexpr int largestSize = 1024;

bool writeFile(const QString& dir, const QString& file, const QByteArray& bytes)
{
    QFile out(dir + QLatin1Char('/') + file);
    return QDir().mkpath(dir) && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

}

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
        if (!ok || size < smallestSize || size > largestSize) {
            std::fprintf(stderr, "keepwire-icons: size %s is not between %d and %d\n", argv[i], smallestSize,
                         largestSize);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = dir + QStringLiteral("/keepwire.png");
        if (!QDir().mkpath(dir) || !TrayPictures::draw(TrayPictures::Kind::Normal, size).save(file, "PNG")) {
            std::fprintf(stderr, "keepwire-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString scalable = outDir + QStringLiteral("/scalable/apps");
    if (!writeFile(scalable, QStringLiteral("keepwire.svg"), TrayPictures::drawSvg(TrayPictures::Kind::Normal))) {
        std::fprintf(stderr, "keepwire-icons: cannot write %s/keepwire.svg\n", qPrintable(scalable));
        return 1;
    }
    return 0;
}
