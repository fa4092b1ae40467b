// cmake --install of this build into a staging directory: the menu entry,
// the icons, the cue sounds and the launcher that a desktop user gets.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

}

class TestDesktopInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void programBesideTheLauncher();
    void desktopEntry();
    void icons();
    void sounds_data();
    void sounds();
    void launcherPreparesTheWorkDirectory();
    void launcherKeepsTheUsersFiles();
    void launcherDefaultsToTheHomeDirectory();

private:
    QString installed(const QString& relative) const
    {
        return m_stage.path() + QStringLiteral(KW_PREFIX "/") + relative;
    }
    // Runs the installed launcher with a stand-in program that notes where
    // it was started; returns that directory.
    QString launch(const QProcessEnvironment& base);

    QTemporaryDir m_stage;
    QTemporaryDir m_home;
};

void TestDesktopInstall::initTestCase()
{
    QVERIFY(m_stage.isValid() && m_home.isValid());
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), m_stage.path());
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KW_CMAKE), {QStringLiteral("--install"), QStringLiteral(KW_BUILD_DIR)});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());

    const QString stub = m_home.filePath(QStringLiteral("keepwire-stub"));
    writeFile(stub, "#!/bin/sh\npwd > \"$STUB_OUT\"\n");
    QVERIFY(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The launcher starts the keepwire next to it.
void TestDesktopInstall::programBesideTheLauncher()
{
#ifndef KW_HAS_PROGRAM
    QSKIP("this build has no keepwire program");
#endif
    for (const char* program : {"keepwire", "keepwire-launch"}) {
        const QFileInfo info(installed(QStringLiteral(KW_BINDIR "/") + QLatin1String(program)));
        QVERIFY2(info.isFile() && info.isExecutable(), program);
    }
}

void TestDesktopInstall::desktopEntry()
{
    const QString path = installed(QStringLiteral(KW_DATADIR "/applications/keepwire.desktop"));
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    for (const char* line : {"Type=Application", "Name=Keepwire", "Icon=keepwire", "Categories=Network;Utility;",
                             "Exec=" KW_PREFIX "/" KW_BINDIR "/keepwire-launch"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Comment=."))).size() == 1);

#ifdef KW_DESKTOP_FILE_VALIDATE
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral(KW_DESKTOP_FILE_VALIDATE), {path});
    QVERIFY(validate.waitForFinished(30000));
    QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
#endif
}

void TestDesktopInstall::icons()
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = installed(QStringLiteral(KW_DATADIR "/icons/hicolor/%1x%1/apps/keepwire.png").arg(size));
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
    }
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
    const QByteArray wav = readFile(installed(QStringLiteral(KW_DATADIR "/keepwire/sounds/") + name));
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

QString TestDesktopInstall::launch(const QProcessEnvironment& base)
{
    QProcessEnvironment env = base;
    const QString out = m_home.filePath(QStringLiteral("started-in"));
    QFile::remove(out);
    env.insert(QStringLiteral("KEEPWIRE_BIN"), m_home.filePath(QStringLiteral("keepwire-stub")));
    env.insert(QStringLiteral("STUB_OUT"), out);
    env.insert(QStringLiteral("HOME"), m_home.path());
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.start(installed(QStringLiteral(KW_BINDIR "/keepwire-launch")), {});
    if (!launcher.waitForFinished(30000) || launcher.exitCode() != 0) {
        qWarning("launcher: %s", launcher.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(readFile(out)).trimmed();
}

// First start: the sounds that came with the program are copied into the
// user's working directory, and the program starts there.
void TestDesktopInstall::launcherPreparesTheWorkDirectory()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("first")));
    const QString work = m_home.filePath(QStringLiteral("first/keepwire"));
    QCOMPARE(launch(env), work);
    for (const char* name : {"Startup.wav", "Success.wav", "Error.wav"}) {
        const QByteArray shipped =
            readFile(installed(QStringLiteral(KW_DATADIR "/keepwire/sounds/") + QLatin1String(name)));
        QVERIFY(!shipped.isEmpty());
        QCOMPARE(readFile(work + QLatin1Char('/') + QLatin1String(name)), shipped);
    }
}

// A sound the user replaced stays; one under another spelling keeps the
// shipped one out (two would make the lower-cased name ambiguous); one the
// user deleted comes back.
void TestDesktopInstall::launcherKeepsTheUsersFiles()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("again")));
    const QString work = m_home.filePath(QStringLiteral("again/keepwire"));
    QVERIFY(QDir().mkpath(work));
    writeFile(work + QStringLiteral("/Startup.wav"), "mine");
    writeFile(work + QStringLiteral("/SUCCESS.WAV"), "mine too");

    QCOMPARE(launch(env), work);
    QCOMPARE(readFile(work + QStringLiteral("/Startup.wav")), QByteArray("mine"));
    QCOMPARE(QDir(work).entryList(QDir::Files, QDir::Name), (QStringList{"Error.wav", "SUCCESS.WAV", "Startup.wav"}));
}

void TestDesktopInstall::launcherDefaultsToTheHomeDirectory()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    QCOMPARE(launch(env), m_home.filePath(QStringLiteral(".local/share/keepwire")));
}

QTEST_GUILESS_MAIN(TestDesktopInstall)
#include "tst_desktopinstall.moc"
