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
    args << QStringLiteral("--log") << m_files.filePath(QStringLiteral("commands.log"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000))
        qFatal("cannot start %s", qPrintable(script));
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        qFatal("%s did not start listening", qPrintable(script));
    m_listenPort = quint16(line.mid(5).toUInt());
}

FtpServerProcess::~FtpServerProcess()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList FtpServerProcess::commands() const
{
    QFile log(m_files.filePath(QStringLiteral("commands.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// As the main window wires it: the status goes to the dialog, which then
// shows while the main window is disabled; closing the dialog, by the check
// or by the user, enables the main window again.
void RecordingView::showCheckStarted(const QString& text)
{
    calls << QStringLiteral("started ") + text;
    status = text;
    mainWindowEnabled = false;
    dialogVisible = true;
}

void RecordingView::showCheckStatus(const QString& text)
{
    calls << QStringLiteral("status ") + text;
    status = text;
}

void RecordingView::showLatestVersion(const QString& text)
{
    calls << QStringLiteral("latest ") + text;
    latestVersion = text;
}

void RecordingView::closeCheck()
{
    calls << QStringLiteral("close");
    dialogVisible = false;
    mainWindowEnabled = true;
}

void RecordingView::closeByUser()
{
    calls << QStringLiteral("closed by user");
    dialogVisible = false;
    mainWindowEnabled = true;
}

CheckFixture::CheckFixture() : oldCurrent(QDir::currentPath())
{
    QDir::setCurrent(work.path());
    fetcher.ftpClient().setTimeOut(std::chrono::milliseconds(5000));
}

CheckFixture::~CheckFixture() { QDir::setCurrent(oldCurrent); }

void CheckFixture::writeConfig(const QByteArray& text)
{
    QFile file(settings.filePath(UpdateServerConfig::FileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write update.conf");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void CheckFixture::configure(quint16 port, const QString& host)
{
    writeConfig(
        QStringLiteral("host=%1\nuser=%2\npassword=%3\nport=%4\n").arg(host, User, Password).arg(port).toUtf8());
}

bool CheckFixture::localCopyExists() const
{
    return QFileInfo(work.filePath(VersionFetcher::LocalFile)).exists()
        || QFileInfo(work.filePath(VersionFetcher::LocalFile)).isSymLink();
}

QString errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}
