// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instance/InstanceLock.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}

InstanceLock::InstanceLock(const QString& path) : m_path(path) {}

InstanceLock::~InstanceLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so a start that opened it in the meantime
    // sees its lock go with its name and opens the next one.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat held {};
    struct stat named {};
    if (::fstat(m_fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && sameFile(held, named))
        ::unlink(name.constData());
    ::close(m_fd);
}

InstanceLock::Outcome InstanceLock::tryLock()
{
    const QByteArray name = QFile::encodeName(m_path);
    // A holder that ends between the open and the flock removes the name
    // first; each round then finds a newer file, so a few always settle it.
    for (int round = 0; round < 8; ++round) {
        // Not waiting: a FIFO at the name would hold the open.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            struct stat there {};
            return ::lstat(name.constData(), &there) == 0 ? Outcome::InTheWay : Outcome::Failed;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Outcome::InTheWay;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
        }
        struct stat named {};
        if (::stat(name.constData(), &named) == 0 && sameFile(opened, named)) {
            m_fd = fd;
            // For a later start that finds this one hung: whom to end.
            const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size())
                std::fprintf(stderr, "keepwire: cannot write its process id into %s: %s\n", name.constData(),
                             std::strerror(errno));
            return Outcome::Held;
        }
        ::close(fd);
    }
    return Outcome::Failed;
}

int InstanceLock::removeObstacle()
{
    const QByteArray name = QFile::encodeName(m_path);
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return 0;
    if (errno == EISDIR && ::rmdir(name.constData()) == 0)
        return 0;
    return errno;
}

qint64 InstanceLock::holder() const
{
    // An older Keepwire's lock starts with its process id too.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool number = false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&number);
    return number && pid > 0 ? pid : 0;
}
