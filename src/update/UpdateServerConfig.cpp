// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateServerConfig.h"

#include "core/update/VersionCheck.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

const QString UpdateServerConfig::FileName = QStringLiteral("update.conf");

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// The whole file, and whether others than its owner may read or change it.
QByteArray readPrivately(const QString& path, bool& shared)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        throw UpdateServerNotSetUp(
            QCoreApplication::translate("UpdateServerConfig",
                                        "No update server is set up. Create %1 with the lines "
                                        "host=, user= and password= (and port= when it is not 21), "
                                        "and make it private with: chmod 600 %1\n"
                                        "A Keepwire installed from a package is updated by the "
                                        "system's package manager; this check needs an update server "
                                        "of your own.")
                .arg(path)
                .toStdString());
    }
    if (fd < 0)
        fail(QCoreApplication::translate("UpdateServerConfig", "Cannot read %1: %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info {};
    QFile file;
    if (::fstat(fd, &info) != 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(fd);
        fail(QCoreApplication::translate("UpdateServerConfig", "Cannot read %1: %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    shared = (info.st_mode & 077) != 0;
    return file.readAll();
}

}

UpdateServerConfig UpdateServerConfig::load(const QString& settingsDir)
{
    const QString path = settingsDir + QLatin1Char('/') + FileName;
    bool shared = false;
    const QByteArray bytes = readPrivately(path, shared);

    UpdateServerConfig config;
    bool hasHost = false;
    bool hasUser = false;
    int number = 0;
    for (QByteArray line : bytes.split('\n')) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals).trimmed();
        // Spaces may belong to a password; every other value is trimmed.
        const QString raw = QString::fromUtf8(line.mid(equals + 1));
        const QString value = raw.trimmed();
        if (equals < 0) {
            fail(QCoreApplication::translate("UpdateServerConfig", "%1, line %2: expected a line of the form key=value")
                     .arg(path)
                     .arg(number));
        } else if (key == "host") {
            config.host = value;
            hasHost = !value.isEmpty();
        } else if (key == "user") {
            config.user = value;
            hasUser = !value.isEmpty();
        } else if (key == "password") {
            config.password = raw;
        } else if (key == "port") {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            if (!ok || port == 0 || port > 65535)
                fail(QCoreApplication::translate("UpdateServerConfig",
                                                 "%1, line %2: the port must be a number from 1 to 65535")
                         .arg(path)
                         .arg(number));
            config.port = quint16(port);
        } else {
            fail(QCoreApplication::translate(
                     "UpdateServerConfig",
                     "%1, line %2: unknown key \"%3\" (the keys are host, user, password and port)")
                     .arg(path)
                     .arg(number)
                     .arg(QString::fromUtf8(key)));
        }
    }
    if (!hasHost)
        fail(
            QCoreApplication::translate("UpdateServerConfig", "%1 names no update server: add a line host=").arg(path));
    if (!hasUser)
        fail(QCoreApplication::translate("UpdateServerConfig", "%1 names no account: add a line user=").arg(path));
    // The way ssh treats a private key: a secret others can read is not used.
    if (shared && !config.password.isEmpty())
        fail(QCoreApplication::translate("UpdateServerConfig",
                                         "%1 holds a password but other users may read or change it; "
                                         "make it private with: chmod 600 %1")
                 .arg(path));
    return config;
}
