// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/VersionFetcher.h"

#include "core/update/VersionView.h"
#include "update/UpdateServerConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

const QString VersionFetcher::RemoteFile = QStringLiteral("keepwire.ver");
const QString VersionFetcher::LocalFile = QStringLiteral("keepwire.ver");

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// Makes the folder and those missing above it, each for the user alone, as
// the base directory rules ask. Returns 0 or the reason it could not.
int makePrivateFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) == 0)
        return 0;
    if (errno == ENOENT) {
        const qsizetype slash = path.lastIndexOf('/');
        if (slash <= 0)
            return ENOENT;
        if (const int error = makePrivateFolder(path.left(slash)))
            return error;
        if (::mkdir(path.constData(), 0700) == 0)
            return 0;
    }
    if (errno != EEXIST)
        return errno;
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

// $XDG_CACHE_HOME/keepwire, or ~/.cache/keepwire, made when missing: never
// the current directory, which may be any folder (/, say) and is not the
// program's to write in.
QString cacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative value is invalid and ignored, as the base directory rules say.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    base = QDir::cleanPath(base);
    QString folder = base + QStringLiteral("/keepwire");
    if (const int error = makePrivateFolder(QFile::encodeName(folder)))
        fail(QCoreApplication::translate(
                 "VersionFetcher",
                 "Cannot create the folder %1 for the version check: %2. Check that %3 is a folder you can "
                 "write to.")
                 .arg(folder, QString::fromLocal8Bit(std::strerror(error)), base));
    return folder;
}

// Written under a new name beside it and renamed over it, so whatever stands
// at that name (a symbolic link too) is replaced, never written through.
void writeLocalCopy(const QString& name, const QByteArray& bytes)
{
    QTemporaryFile temp(name + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        fail(QCoreApplication::translate("VersionFetcher", "Cannot create file ") + name);
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(name).constData()) != 0)
        fail(QCoreApplication::translate("VersionFetcher", "Cannot create file ") + name);
    temp.setAutoRemove(false);
}

}

VersionFetcher::VersionFetcher(VersionView& view, const QString& settingsDir) : m_view(view), m_settingsDir(settingsDir)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_deadline.setInterval(Deadline);
    QObject::connect(&m_ftp, &FtpClient::fetched, &m_ftp, [this] { fileFetched(); });
    QObject::connect(&m_ftp, &FtpClient::loggedOut, &m_ftp, [this] { loggedOut(); });
    QObject::connect(&m_ftp, &FtpClient::failed, &m_ftp, [this](const QString& text) { end(text); });
    QObject::connect(&m_deadline, &QTimer::timeout, &m_ftp, [this] {
        m_ftp.abort();
        end(QCoreApplication::translate("VersionFetcher", "The update server did not finish within %1 seconds.")
                .arg(QString::number(double(m_deadline.interval()) / 1000.0)));
    });
}

void VersionFetcher::check()
{
    // The main window is usable again while a check runs; a second check
    // then would log the first one out under its feet.
    if (checking())
        fail(QCoreApplication::translate("VersionFetcher", "Protocol busy"));
    const UpdateServerConfig server = UpdateServerConfig::load(m_settingsDir);
    m_ftp.setHost(server.host);
    m_ftp.setUser(server.user);
    m_ftp.setPassword(server.password);
    m_ftp.setPort(server.port);

    m_view.showCheckStarted(QCoreApplication::translate("VersionFetcher", "Connecting to: ") + server.host);
    m_stage = Stage::Fetching;
    m_deadline.start();
    m_ftp.fetch(RemoteFile);
}

void VersionFetcher::fileFetched()
{
    if (m_stage != Stage::Fetching)
        return;
    m_view.showCheckStatus(QCoreApplication::translate("VersionFetcher", "Connected. Receiving information..."));
    try {
        const QString localCopy = cacheFolder() + QLatin1Char('/') + LocalFile;
        writeLocalCopy(localCopy, m_ftp.buffer());
        m_localCopy = localCopy;
    } catch (const std::runtime_error& e) {
        end(QString::fromStdString(e.what()));
        return;
    }
    m_stage = Stage::Fetched;
}

void VersionFetcher::completeIfFetched()
{
    if (m_stage != Stage::Fetched)
        return;
    m_stage = Stage::LoggingOut;
    m_ftp.logout();
}

void VersionFetcher::loggedOut()
{
    if (m_stage != Stage::LoggingOut)
        return;
    QFile local(m_localCopy);
    if (!local.open(QIODevice::ReadOnly)) {
        end(QString());
        return;
    }
    m_view.showLatestVersion(QString());
    QByteArray text = local.read(FtpClient::MaxFileSize);
    // The first line, whichever line ends the server writes.
    const auto lineEnd = std::find_if(text.cbegin(), text.cend(), [](char c) { return c == '\r' || c == '\n'; });
    text.truncate(lineEnd - text.cbegin());
    m_view.showLatestVersion(QString::fromUtf8(text));
    local.close();
    end(QString());
}

void VersionFetcher::abort()
{
    m_ftp.abort();
    if (checking())
        end(QString());
}

void VersionFetcher::end(QString error)
{
    m_deadline.stop();
    // The copy lives from its transfer to its showing: however the check
    // ends, shown, failed or dropped, it is not left behind.
    if (!m_localCopy.isEmpty()) {
        if (!QFile::remove(m_localCopy) && error.isEmpty()) {
            const QFileInfo left(m_localCopy);  // gone already is as good as removed
            if (left.exists() || left.isSymLink())
                error = QCoreApplication::translate("VersionFetcher", "Cannot delete file ") + m_localCopy;
        }
        m_localCopy.clear();
    }
    m_stage = Stage::Idle;
    if (error.isEmpty())
        m_view.closeCheck();
    else
        m_view.showCheckFailed(error);
}
