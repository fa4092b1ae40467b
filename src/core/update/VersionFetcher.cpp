#include "core/update/VersionFetcher.h"

#include "core/update/UpdateServerConfig.h"
#include "core/update/VersionView.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <stdexcept>

const QString VersionFetcher::RemoteFile = QStringLiteral("keepwire.ver");
const QString VersionFetcher::LocalFile = QStringLiteral("keepwire.ver");

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// Written under a new name beside it and renamed over it, so whatever stands
// at that name (a symbolic link too) is replaced, never written through.
void writeLocalCopy(const QString& name, const QByteArray& bytes)
{
    QTemporaryFile temp(name + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        fail(QStringLiteral("Cannot create file ") + name);
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(name).constData()) != 0)
        fail(QStringLiteral("Cannot create file ") + name);
    temp.setAutoRemove(false);
}

}

VersionFetcher::VersionFetcher(VersionView& view, const QString& settingsDir) : m_view(view), m_settingsDir(settingsDir)
{
}

void VersionFetcher::check()
{
    // The main window is usable again while a transfer runs; a second check
    // then would log the first one out under its feet.
    if (m_ftp.busy())
        fail(QStringLiteral("Protocol busy"));
    const UpdateServerConfig server = UpdateServerConfig::load(m_settingsDir);
    m_ftp.setHost(server.host);
    m_ftp.setUser(server.user);
    m_ftp.setPassword(server.password);
    m_ftp.setPort(server.port);

    m_view.showCheckStarted(QStringLiteral("Connecting to: ") + server.host);
    m_ftp.login();
    try {
        m_ftp.retrieve(RemoteFile);
    } catch (const FtpClient::Aborted&) {
        m_view.closeCheck();
        return;
    }
    const QByteArray& file = m_ftp.buffer();
    m_view.showCheckStatus(QStringLiteral("Connected. Receiving information..."));
    writeLocalCopy(LocalFile, file);
    m_versionFetched = true;
}

void VersionFetcher::abort()
{
    m_versionFetched = false;
    m_ftp.abort();
}

void VersionFetcher::completeIfFetched()
{
    // A check still waiting for its transfer is not finished yet.
    if (!m_versionFetched || m_ftp.busy())
        return;
    m_versionFetched = false;
    m_ftp.logout();

    QFile local(LocalFile);
    if (!local.open(QIODevice::ReadOnly))
        return;
    m_view.showLatestVersion(QString());
    QByteArray text = local.readAll();
    const qsizetype cr = text.indexOf('\r');
    if (cr >= 0)
        text.truncate(cr);
    m_view.showLatestVersion(QString::fromUtf8(text));
    local.close();
    const bool removed = local.remove();
    m_view.closeCheck();
    if (!removed)
        fail(QStringLiteral("Cannot delete file ") + LocalFile);
}
