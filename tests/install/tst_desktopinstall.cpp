// SPDX-License-Identifier: GPL-3.0-or-later
// cmake --install of this build into a staging directory: the program and,
// where it looks for them, its cue sounds; the menu entry, the AppStream
// entry and the icons that a desktop user gets.
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <utility>

#ifdef KW_HAS_QTSVG
#include <QPainter>
#include <QSvgRenderer>
#endif

namespace {

quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

const QList<int> iconSizes{16, 22, 24, 32, 48, 64, 128, 256};

int opaquePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) == 255;
    return n;
}

// Pixels where two pictures of one size differ by more than `tolerance` in
// any channel, colour weighted by coverage.
int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
            n += qAbs(qAlpha(p) - qAlpha(q)) > tolerance || qAbs(qRed(p) - qRed(q)) > tolerance
                || qAbs(qGreen(p) - qGreen(q)) > tolerance || qAbs(qBlue(p) - qBlue(q)) > tolerance;
        }
    return n;
}

}

class TestDesktopInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void soundsBesideTheProgram();
    void desktopEntry();
    void appStreamEntry();
    void icons();
    void scalableIcon();
    void sounds_data();
    void sounds();

private:
    QString installed(const QString& relative) const
    {
        return m_stage.path() + QStringLiteral(KW_PREFIX "/") + relative;
    }
    // Runs program with args; returns its exit code and all it printed.
    static std::pair<int, QByteArray> runTool(const QString& program, const QStringList& args);

    QTemporaryDir m_stage;
};

void TestDesktopInstall::initTestCase()
{
    QVERIFY(m_stage.isValid());
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), m_stage.path());
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KW_CMAKE), {QStringLiteral("--install"), QStringLiteral(KW_BUILD_DIR)});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());
}

std::pair<int, QByteArray> TestDesktopInstall::runTool(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, args);
    if (!tool.waitForFinished(30000))
        return {-1, "did not finish"};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAll()};
}

// The program looks for its sounds in ../share/keepwire from its own folder.
void TestDesktopInstall::soundsBesideTheProgram()
{
#ifndef KW_HAS_PROGRAM
    QSKIP("this build has no keepwire program");
#endif
    const QFileInfo program(installed(QStringLiteral(KW_BINDIR "/keepwire")));
    QVERIFY(program.isFile() && program.isExecutable());
    for (const char* name : {"Startup.wav", "Success.wav", "Error.wav"})
        QVERIFY2(QFileInfo(program.path() + QStringLiteral("/../share/keepwire/") + QLatin1String(name)).isFile(),
                 name);
}

void TestDesktopInstall::desktopEntry()
{
    const QString path = installed(QStringLiteral(KW_DATADIR "/applications/keepwire.desktop"));
    const QStringList lines = QString::fromUtf8(TestFiles::read(path)).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    // Started by name from the menu: nothing depends on its working directory.
    for (const char* line : {"Type=Application", "Name=Keepwire", "Icon=keepwire", "Exec=keepwire", "TryExec=keepwire",
                             "Categories=Network;", "Keywords=ping;keep-alive;network;connection;"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Comment=."))).size() == 1);

#ifdef KW_DESKTOP_FILE_VALIDATE
    // Not even a hint.
    const auto [code, output] = runTool(QStringLiteral(KW_DESKTOP_FILE_VALIDATE), {path});
    QCOMPARE(output, QByteArray());
    QCOMPARE(code, 0);
#endif
}

// Names the menu entry and the program, and passes the validator without a
// single note.
void TestDesktopInstall::appStreamEntry()
{
    const QString path = installed(QStringLiteral(KW_DATADIR "/metainfo/io.github.keepwire.keepwire.metainfo.xml"));
    const QString text = QString::fromUtf8(TestFiles::read(path));
    for (const char* part :
         {"<id>io.github.keepwire.keepwire</id>", "<launchable type=\"desktop-id\">keepwire.desktop</launchable>",
          "<binary>keepwire</binary>", "<project_license>GPL-3.0-or-later</project_license>"})
        QVERIFY2(text.contains(QLatin1String(part)), part);
#ifndef KW_APPSTREAMCLI
    QSKIP("no appstreamcli (appstream) here: the validator was not run");
#else
    const auto [code, output] =
        runTool(QStringLiteral(KW_APPSTREAMCLI),
                {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"), path});
    QVERIFY2(!QRegularExpression(QStringLiteral("^[EWIP]: "), QRegularExpression::MultilineOption)
                  .match(QString::fromUtf8(output))
                  .hasMatch(),
             output.constData());
    QVERIFY2(code == 0, output.constData());
#endif
}

// A picture at each of the theme's sizes: that size, see-through round a
// solid shape.
void TestDesktopInstall::icons()
{
    for (int size : iconSizes) {
        const QString path = installed(QStringLiteral(KW_DATADIR "/icons/hicolor/%1x%1/apps/keepwire.png").arg(size));
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY2(image.hasAlphaChannel(), qPrintable(path));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QVERIFY2(opaquePixels(image) > size * size / 3, qPrintable(path));
    }
}

// The scalable icon is an SVG document, and Qt's renderer (the one KDE's
// panels use) draws from it the picture the PNGs show: at 64 and 256 px its
// edges fall on whole pixels.
void TestDesktopInstall::scalableIcon()
{
    const QString path = installed(QStringLiteral(KW_DATADIR "/icons/hicolor/scalable/apps/keepwire.svg"));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QXmlStreamReader xml(&file);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("svg"));
    QCOMPARE(xml.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
    QVERIFY(!xml.attributes().value(QLatin1String("viewBox")).isEmpty());
    int elements = 0;
    while (!xml.atEnd())
        elements += xml.readNext() == QXmlStreamReader::StartElement;
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(elements > 0);

#ifndef KW_HAS_QTSVG
    QSKIP("built without Qt Svg (qt6-svg-dev): only the XML was checked");
#else
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    for (int size : {64, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QByteArray at = QByteArray::number(size) + " px";
        QVERIFY2(opaquePixels(image) > size * size / 3, at);
        const QImage png(installed(QStringLiteral(KW_DATADIR "/icons/hicolor/%1x%1/apps/keepwire.png").arg(size)));
        // The body's gradient may come out a step apart.
        QVERIFY2(differingPixels(image, png, 3) == 0, at);
    }
#endif
}

void TestDesktopInstall::sounds_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Startup.wav", "Success.wav", "Error.wav"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// 16-bit mono PCM at 22050 Hz, under a second, and not silent.
void TestDesktopInstall::sounds()
{
    QFETCH(QString, name);
    const QByteArray wav = TestFiles::read(installed(QStringLiteral(KW_DATADIR "/keepwire/") + name));
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(le32(wav, 4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(le16(wav, 20), quint16(1));  // PCM
    QCOMPARE(le16(wav, 22), quint16(1));  // mono
    QCOMPARE(le32(wav, 24), quint32(22050));
    QCOMPARE(le16(wav, 34), quint16(16));
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    const quint32 dataBytes = le32(wav, 40);
    QCOMPARE(dataBytes, quint32(wav.size() - 44));
    QVERIFY(dataBytes > 22050 * 2 / 10);
    QVERIFY(dataBytes < 22050 * 2);
    qint16 peak = 0;
    for (int at = 44; at + 1 < wav.size(); at += 2)
        peak = qMax<qint16>(peak, qAbs(qint16(le16(wav, at))));
    QVERIFY(peak > 8000);
}

QTEST_GUILESS_MAIN(TestDesktopInstall)
#include "tst_desktopinstall.moc"
