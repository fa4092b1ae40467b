// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int SuffixSize = 6;

// The six letters or digits after target + "."; at least one is a digit, so
// a name a person gives a copy ("KEEPWIRE.INI.backup") is never taken for a
// leftover.
bool isTemporarySuffix(const QString& suffix)
{
    auto letterOrDigit = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    };
    return suffix.size() == SuffixSize && std::all_of(suffix.cbegin(), suffix.cend(), letterOrDigit)
        && std::any_of(suffix.cbegin(), suffix.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A new file beside target, named target + "." + six random letters and
// digits; the process umask decides its mode, as for any file the program
// creates.
int createBeside(const QByteArray& target, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        QRandomGenerator* random = QRandomGenerator::global();
        const int digitAt = random->bounded(SuffixSize);
        for (int i = 0; i < SuffixSize; ++i)
            name += i == digitAt ? char('0' + random->bounded(10)) : Letters[random->bounded(int(sizeof Letters) - 1)];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

[[noreturn]] void cannotSave(const QString& path, int error)
{
    throw std::runtime_error(
        QCoreApplication::translate("AtomicFile", "Cannot save %1: %2").arg(path, systemReason(error)).toStdString());
}

}

void AtomicFile::write(const QString& path, const QByteArray& bytes)
{
    // A link to the settings file stays a link: its target is replaced.
    const QFileInfo info(path);
    const QString real = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray target = QFile::encodeName(real);

    // Written in full and synced under another name, then renamed over the
    // old file in one step: a crash or a full disk leaves the old file whole.
    QByteArray temp;
    const int fd = createBeside(target, temp);
    if (fd < 0)
        cannotSave(path, errno);
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        cannotSave(path, error);
    }
    if (::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        cannotSave(path, error);
    }
    // The rename lives in the directory: synced, the new file survives a
    // power loss right after the save.
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some file systems cannot sync a directory (EINVAL): the save stands.
    if (dirFd < 0 || (::fsync(dirFd) != 0 && errno != EINVAL)) {
        const int error = errno;
        if (dirFd >= 0)
            ::close(dirFd);
        cannotSave(path, error);
    }
    ::close(dirFd);
}

int AtomicFile::removeLeftovers(const QString& path)
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QLatin1Char('.');
    // Filtered here rather than by a name filter, whose wildcard loads the
    // regular expression engine at every start.
    const QStringList names = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !isTemporarySuffix(name.mid(prefix.size())))
            continue;
        const QString leftover = info.absolutePath() + QLatin1Char('/') + name;
        if (::unlink(QFile::encodeName(leftover).constData()) == 0)
            ++removed;
        else
            std::fprintf(stderr, "keepwire: cannot remove %s: %s\n", qPrintable(leftover), std::strerror(errno));
    }
    return removed;
}

QString AtomicFile::keepAside(const QString& path)
{
    QString kept = path + QStringLiteral(".bad");
    // rename() replaces an older copy in one step, which QFile::rename won't.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0) {
        throw std::runtime_error(
            QCoreApplication::translate("AtomicFile", "Cannot keep the damaged settings file %1 as %2: %3")
                .arg(path, kept, systemReason(errno))
                .toStdString());
    }
    return kept;
}
