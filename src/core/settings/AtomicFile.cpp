#include "core/settings/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A new file beside target, named target + "." + six random letters; the
// process umask decides its mode, as for any file the program creates.
int createBeside(const QByteArray& target, QByteArray& name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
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
    throw std::runtime_error(QStringLiteral("Cannot save %1: %2").arg(path, systemReason(error)).toStdString());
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
}

QString AtomicFile::keepAside(const QString& path)
{
    QString kept = path + QStringLiteral(".bad");
    // rename() replaces an older copy in one step, which QFile::rename won't.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0) {
        throw std::runtime_error(QStringLiteral("Cannot keep the damaged settings file %1 as %2: %3")
                                     .arg(path, kept, systemReason(errno))
                                     .toStdString());
    }
    return kept;
}
