// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryReader.h"

#include "core/history/HistoryMonth.h"
#include "core/history/HistoryParser.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A month of one echo a second is 43 MB; anything far larger is no history.
constexpr qint64 MaxFileBytes = qint64(256) << 20;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString leftOut(const QString& path, const QString& why)
{
    return QCoreApplication::translate("HistoryReader",
                                       "Cannot read history file %1: %2. The history shown leaves that month out.")
        .arg(path, why);
}

// The file's bytes into buffer; a fault text when they cannot be had.
QString readFile(const QString& path, QByteArray& buffer)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    // Gone since the folder was listed: removed as too old, or by hand.
    if (fd < 0 && errno == ENOENT) {
        buffer.clear();
        return QString();
    }
    if (fd < 0)
        return leftOut(path, systemReason(errno));
    struct stat st {};
    QString fault;
    if (::fstat(fd, &st) < 0) {
        fault = leftOut(path, systemReason(errno));
    } else if (!S_ISREG(st.st_mode)) {
        fault = leftOut(path, QCoreApplication::translate("HistoryReader", "it is not a regular file"));
    } else if (st.st_size > MaxFileBytes) {
        fault = leftOut(path, QCoreApplication::translate("HistoryReader", "it is larger than any history file"));
    } else {
        buffer.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, size_t(buffer.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                fault = leftOut(path, systemReason(errno));
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        // A file that shrank meanwhile is read as far as it goes.
        buffer.truncate(got);
    }
    ::close(fd);
    return fault;
}

}

HistoryData HistoryReader::load(qint64 from, qint64 to) const
{
    HistoryParser parser(from, to);
    if (to <= from)
        return parser.finish();
    // Months as far as a file can be named for (the year 9999).
    const auto monthOf = [](qint64 seconds) {
        return HistoryMonth::ofMs(std::clamp<qint64>(seconds, 0, 253'402'300'799) * 1000);
    };
    const int first = monthOf(from);
    const int last = monthOf(to - 1);

    std::vector<int> months;
    int before = -1;
    DIR* dir = ::opendir(QFile::encodeName(m_folder).constData());
    if (!dir) {
        if (errno != ENOENT)
            parser.addFault(QCoreApplication::translate(
                                "HistoryReader", "Cannot read the history folder %1: %2. No history can be shown.")
                                .arg(m_folder, systemReason(errno)));
        return parser.finish();
    }
    qint64 bytes = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const int month = HistoryMonth::fromFileName(QFile::decodeName(entry->d_name));
        struct stat st {};
        if (month >= first && month <= last) {
            months.push_back(month);
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0)
                bytes += st.st_size;
        } else if (month >= 0 && month < first) {
            before = std::max(before, month);
        }
    }
    ::closedir(dir);
    if (before >= 0)
        months.push_back(before);
    std::sort(months.begin(), months.end());
    // Room for all echoes at once: a year grown bit by bit would be copied
    // over and again.
    parser.reserve(bytes);

    QByteArray buffer;
    for (const int month : months) {
        const QString path = m_folder + QLatin1Char('/') + HistoryMonth::fileName(month);
        const QString fault = readFile(path, buffer);
        if (fault.isEmpty())
            parser.addFile(buffer.constData(), buffer.size(), path);
        else
            parser.addFault(fault);
    }
    return parser.finish();
}
