#include "core/ping/LogFile.h"

#include "core/UserError.h"
#include "core/ping/StatusLine.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, int error)
{
    throw UserError(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error))));
}

class OpenLog {
public:
    OpenLog(const QString& path, int flags) : m_path(path)
    {
        do
            m_fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
        while (m_fd < 0 && errno == EINTR);
    }
    ~OpenLog()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

    void writeLine(const QString& line)
    {
        const QByteArray bytes = line.toLocal8Bit() + "\r\n";
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, static_cast<size_t>(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(QStringLiteral("Cannot write to log file"), m_path, errno);
            p += n;
            left -= n;
        }
    }
    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) < 0 && errno != EINTR)
            fail(QStringLiteral("Cannot close log file"), m_path, errno);
    }

private:
    QString m_path;
    int m_fd = -1;
};

}

void LogFile::append(const QString& path, const QString& line)
{
    // Created only when missing: an existing log is never replaced, even one
    // that appears between the test and the creation.
    {
        OpenLog created(path, O_WRONLY | O_CREAT | O_EXCL);
        if (created.isOpen()) {
            for (const QString& header : StatusLine::statusHeader())
                created.writeLine(header);
            created.close();
        } else if (errno != EEXIST) {
            fail(QStringLiteral("Cannot create log file"), path, errno);
        }
    }
    // Not blocking: a named pipe with no reader at the path is reported,
    // instead of holding the window until someone reads it.
    OpenLog log(path, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (!log.isOpen())
        fail(QStringLiteral("Cannot open log file"), path, errno);
    log.writeLine(line);
    log.close();
}
