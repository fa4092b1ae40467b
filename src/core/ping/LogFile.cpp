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

class File {
public:
    File(const QString& path, int flags) : Path(path)
    {
        do
            Fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
        while (Fd < 0 && errno == EINTR);
    }
    ~File()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    bool IsOpen() const { return Fd >= 0; }

    void WriteLine(const QString& line)
    {
        const QByteArray bytes = line.toLocal8Bit() + "\r\n";
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(Fd, p, static_cast<size_t>(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(QStringLiteral("Cannot write to log file"), Path, errno);
            p += n;
            left -= n;
        }
    }
    void Close()
    {
        const int fd = Fd;
        Fd = -1;
        if (::close(fd) < 0 && errno != EINTR)
            fail(QStringLiteral("Cannot close log file"), Path, errno);
    }

private:
    QString Path;
    int Fd = -1;
};

}

void LogFile::Append(const QString& path, const QString& line)
{
    // Created only when missing: an existing log is never replaced, even one
    // that appears between the test and the creation.
    {
        File created(path, O_WRONLY | O_CREAT | O_EXCL);
        if (created.IsOpen()) {
            for (const QString& header : StatusLine::StatusHeader())
                created.WriteLine(header);
            created.Close();
        } else if (errno != EEXIST) {
            fail(QStringLiteral("Cannot create log file"), path, errno);
        }
    }
    // Not blocking: a named pipe with no reader at the path is reported,
    // instead of holding the window until someone reads it.
    File log(path, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (!log.IsOpen())
        fail(QStringLiteral("Cannot open log file"), path, errno);
    log.WriteLine(line);
    log.Close();
}
