#include "CheckFixture.h"

#include "core/update/UpdateServerConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <stdexcept>

const QString User = QStringLiteral("kw");
const QString Password = QStringLiteral("s3cret word");

FtpServerProcess::FtpServerProcess(const QString& script, QStringList args)
{
    args.prepend(QStringLiteral(KW_UPDATE_TESTS_DIR "/") + script);
    args << QStringLiteral("--log") << Files.filePath(QStringLiteral("commands.log"));
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!Process.waitForStarted(10000))
        qFatal("cannot start %s", qPrintable(script));
    while (!Process.canReadLine() && Process.waitForReadyRead(10000)) {
    }
    const QByteArray line = Process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        qFatal("%s did not start listening", qPrintable(script));
    ListenPort = quint16(line.mid(5).toUInt());
}

FtpServerProcess::~FtpServerProcess()
{
    Process.kill();
    Process.waitForFinished(5000);
}

QStringList FtpServerProcess::Commands() const
{
    QFile log(Files.filePath(QStringLiteral("commands.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

CheckFixture::CheckFixture() : OldCurrent(QDir::currentPath())
{
    QDir::setCurrent(Work.path());
    LatestVer.setText(QStringLiteral("????"));
    Check.UpdateFtp.TimeOut = std::chrono::milliseconds(5000);
}

CheckFixture::~CheckFixture()
{
    QDir::setCurrent(OldCurrent);
}

void CheckFixture::WriteConfig(const QByteArray& text)
{
    QFile file(Settings.filePath(TUpdateConfig::FileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write update.conf");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void CheckFixture::Configure(quint16 port, const QString& host)
{
    WriteConfig(QStringLiteral("host=%1\nuser=%2\npassword=%3\nport=%4\n")
                    .arg(host, User, Password)
                    .arg(port)
                    .toUtf8());
}

bool CheckFixture::LocalCopyExists() const
{
    return QFileInfo(Work.filePath(TVersionCheck::LocalFile)).exists()
        || QFileInfo(Work.filePath(TVersionCheck::LocalFile)).isSymLink();
}

QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}
