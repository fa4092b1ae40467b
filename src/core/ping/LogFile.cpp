// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/LogFile.h"

#include "core/UserError.h"
#include "core/ping/StatusLine.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

    // A line goes in whole or not at all: after a short or failed write the
    // file is cut back to its length before the line, so a disk that fills
    // mid-line never leaves half a line for the next one to be glued to.
    void writeLine(const QString& line)
    {
        const QByteArray bytes = line.toLocal8Bit() + "\r\n";
        struct stat before {};
        const bool regular = ::fstat(m_fd, &before) == 0 && S_ISREG(before.st_mode);
        ssize_t n;
        do
            n = ::write(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()));
        while (n < 0 && errno == EINTR);
        if (n == bytes.size())
            return;
        const int error = n < 0 ? errno : ENOSPC;
        if (n > 0 && regular) {
            int cut;
            do
                cut = ::ftruncate(m_fd, before.st_size);
            while (cut < 0 && errno == EINTR);
        }
        fail(QCoreApplication::translate("LogFile", "Cannot write to log file"), m_path, error);
    }
    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) < 0 && errno != EINTR)
            fail(QCoreApplication::translate("LogFile", "Cannot close log file"), m_path, errno);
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
            // A log that could not take its header goes, so the next line
            // creates it afresh instead of appending to a headless file.
            try {
                for (const QString& header : StatusLine::statusHeader())
                    created.writeLine(header);
                created.close();
            } catch (const UserError&) {
                ::unlink(QFile::encodeName(path).constData());
                throw;
            }
        } else if (errno != EEXIST) {
            fail(QCoreApplication::translate("LogFile", "Cannot create log file"), path, errno);
        }
    }
    // Not blocking: a named pipe with no reader at the path is reported,
    // instead of holding the window until someone reads it.
    OpenLog log(path, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (!log.isOpen())
        fail(QCoreApplication::translate("LogFile", "Cannot open log file"), path, errno);
    log.writeLine(line);
    log.close();
}
