// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

RegularFile::Contents failed(RegularFile::Outcome outcome, int error = 0)
{
    RegularFile::Contents contents;
    contents.outcome = outcome;
    contents.error = error;
    return contents;
}

}

QString RegularFile::Contents::reason() const
{
    switch (outcome) {
    case Outcome::Read:
        return {};
    case Outcome::Missing:
        return QCoreApplication::translate("RegularFile", "it does not exist");
    case Outcome::NotRegular:
        return QCoreApplication::translate("RegularFile", "it is not a regular file");
    case Outcome::TooLarge:
        return QCoreApplication::translate("RegularFile", "it is too large");
    case Outcome::Unreadable:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

bool RegularFile::isRegular(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

RegularFile::Contents RegularFile::read(const QString& path, qint64 maxBytes)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failed(errno == ENOENT || errno == ENOTDIR ? Outcome::Missing : Outcome::Unreadable, errno);
    const Descriptor file(fd);
    if (!isRegular(fd))
        return failed(Outcome::NotRegular);
    Contents contents;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(Outcome::Unreadable, errno);
        if (n == 0)
            break;
        if (contents.bytes.size() + n > maxBytes)
            return failed(Outcome::TooLarge);
        contents.bytes.append(buffer, n);
    }
    contents.outcome = Outcome::Read;
    return contents;
}
