// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryRecorder.h"

#include "core/history/HistoryClock.h"
#include "core/history/HistoryMonth.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wider than the two clocks' reads apart and any slew between records, far
// narrower than a step or a suspend worth marking.
constexpr qint64 JumpToleranceMs = 2000;
// The end of the year 9999, the last month a file can be named for.
constexpr qint64 LastMs = 253'402'300'799'999;
constexpr int MaxNameParts =
    (HistoryRecord::MaxNameBytes + HistoryRecord::NamePartBytes - 1) / HistoryRecord::NamePartBytes;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What the user can do about it, after the system's reason.
QString remedy(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("HistoryRecorder",
                                           "Free some space on that disk: recording resumes by itself");
    case EACCES:
    case EPERM:
    case EROFS:
        return QCoreApplication::translate("HistoryRecorder", "Make the folder writable: recording resumes by itself");
    case ENOTDIR:
        return QCoreApplication::translate(
            "HistoryRecorder", "Move away the file that stands in the folder's way: recording resumes by itself");
    default:
        return QCoreApplication::translate("HistoryRecorder", "Recording resumes by itself once it can");
    }
}

QString faultText(const QString& what, const QString& path, int error)
{
    return QCoreApplication::translate("HistoryRecorder", "%1 %2: %3. %4, and pinging goes on meanwhile.")
        .arg(what, path, systemReason(error), remedy(error));
}

int openRetrying(const QByteArray& path, int flags)
{
    int fd;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// True when all of bytes went in with one write.
bool writeWhole(int fd, const char* bytes, size_t size, int& error)
{
    ssize_t n;
    do
        n = ::write(fd, bytes, size);
    while (n < 0 && errno == EINTR);
    // A short write leaves part of a record, which readers skip.
    error = n < 0 ? errno : ENOSPC;
    return n == ssize_t(size);
}

// Each folder on the way, as the base directory rules ask: for the user only.
int makeFolder(const QByteArray& path)
{
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0700) < 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            break;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) < 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

quint16 idOf(const QByteArray& utf8)
{
    quint32 hash = 2166136261u;
    for (const char c : utf8)
        hash = (hash ^ quint8(c)) * 16777619u;
    return quint16(hash ^ (hash >> 16));
}

// At most MaxNameBytes, cut before a character, not in one.
QByteArray recordedName(const QString& name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() > HistoryRecord::MaxNameBytes) {
        qsizetype end = HistoryRecord::MaxNameBytes;
        while (end > 0 && (quint8(utf8.at(end)) & 0xc0) == 0x80)
            --end;
        utf8.truncate(end);
    }
    return utf8;
}

}

HistoryRecorder::HistoryRecorder(QString folder, const HistoryClock& clock, Report report)
    : m_folder(std::move(folder)), m_clock(clock), m_report(std::move(report))
{
}

HistoryRecorder::~HistoryRecorder() { closeFile(); }

void HistoryRecorder::setRecording(bool on)
{
    if (on == m_recording)
        return;
    if (!on && m_running) {
        appendMarker(HistoryRecord::Kind::RunEnd);
        closeFile();
    }
    m_recording = on;
    if (on && m_running)
        appendMarker(HistoryRecord::Kind::RunStart, m_pinging ? 1 : 0);
}

void HistoryRecorder::setRetentionMonths(int months)
{
    m_retentionMonths = std::max(1, months);
    if (recordsNow() && m_month >= 0)
        removeOldMonths(m_month);
}

void HistoryRecorder::beginRun(bool pinging)
{
    m_running = true;
    m_pinging = pinging;
    if (m_recording)
        appendMarker(HistoryRecord::Kind::RunStart, pinging ? 1 : 0);
}

void HistoryRecorder::endRun()
{
    if (recordsNow())
        appendMarker(HistoryRecord::Kind::RunEnd);
    closeFile();
    m_running = false;
}

void HistoryRecorder::setPinging(bool on)
{
    if (on == m_pinging)
        return;
    m_pinging = on;
    if (recordsNow())
        appendMarker(on ? HistoryRecord::Kind::PingingOn : HistoryRecord::Kind::PingingOff);
}

void HistoryRecorder::recordEcho(const QString& host, EchoOutcome outcome, std::chrono::microseconds roundTrip)
{
    if (!recordsNow())
        return;
    HistoryRecord record;
    record.kind = HistoryRecord::kindOf(outcome);
    if (outcome == EchoOutcome::Replied)
        record.value = quint32(std::clamp<qint64>(roundTrip.count(), 0, std::numeric_limits<quint32>::max()));
    append(record, hostFor(host));
}

void HistoryRecorder::appendMarker(HistoryRecord::Kind kind, quint32 value)
{
    HistoryRecord record;
    record.kind = kind;
    record.value = value;
    append(record, -1);
}

void HistoryRecorder::append(HistoryRecord record, int host)
{
    const qint64 wall = std::clamp<qint64>(m_clock.wallMs(), 0, LastMs);
    const qint64 monotonic = m_clock.monotonicMs();
    if (m_haveLast && std::abs((wall - m_lastWallMs) - (monotonic - m_lastMonotonicMs)) > JumpToleranceMs)
        m_breakPending = true;
    m_lastWallMs = wall;
    m_lastMonotonicMs = monotonic;
    m_haveLast = true;

    const int month = HistoryMonth::ofMs(wall);
    if ((m_fd < 0 || month != m_month) && !openMonth(month)) {
        m_breakPending = true;
        return;
    }

    // The host's name, when this file has none yet, goes in the same write.
    char bytes[(MaxNameParts + 1) * HistoryRecord::Size];
    char* end = bytes;
    if (host >= 0) {
        KnownHost& known = m_hosts[size_t(host)];
        record.host = known.id;
        if (!known.named) {
            for (int part = 0; part < HistoryRecord::namePartCount(int(known.utf8.size())); ++part) {
                HistoryRecord::encodeNamePart(known.id, known.utf8, part, end);
                end += HistoryRecord::Size;
            }
        }
    }
    record.timeMs = wall;
    record.afterBreak = m_breakPending;
    record.encode(end);
    end += HistoryRecord::Size;

    int error = 0;
    if (!writeWhole(m_fd, bytes, size_t(end - bytes), error)) {
        const QString path = m_folder + QLatin1Char('/') + HistoryMonth::fileName(m_month);
        closeFile();
        m_breakPending = true;
        fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot write to history file"), path, error));
        return;
    }
    if (host >= 0)
        m_hosts[size_t(host)].named = true;
    m_breakPending = false;
    m_faultReported = false;
}

int HistoryRecorder::hostFor(const QString& name)
{
    if (m_lastHost >= 0 && m_hosts[size_t(m_lastHost)].name == name)
        return m_lastHost;
    const auto found = std::find_if(m_hosts.begin(), m_hosts.end(), [&](const KnownHost& h) { return h.name == name; });
    if (found != m_hosts.end()) {
        m_lastHost = int(found - m_hosts.begin());
        return m_lastHost;
    }
    // Ids follow from the names, so two programs recording to one file give
    // a host the same id; one taken here already goes to the next free one.
    if (m_hosts.size() > std::numeric_limits<quint16>::max())
        m_hosts.clear();
    KnownHost added;
    added.name = name;
    added.utf8 = recordedName(name);
    added.id = idOf(added.utf8);
    const auto taken = [&](quint16 id) {
        return std::any_of(m_hosts.cbegin(), m_hosts.cend(), [&](const KnownHost& h) { return h.id == id; });
    };
    while (taken(added.id))
        ++added.id;
    m_hosts.push_back(std::move(added));
    m_lastHost = int(m_hosts.size() - 1);
    return m_lastHost;
}

bool HistoryRecorder::openMonth(int month)
{
    closeFile();
    const QByteArray folder = QFile::encodeName(m_folder);
    if (const int error = makeFolder(folder)) {
        fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot make the history folder"), m_folder,
                        error));
        return false;
    }
    if (month != m_prunedMonth) {
        removeOldMonths(month);
        m_prunedMonth = month;
    }
    const int fd = openOrCreate(m_folder + QLatin1Char('/') + HistoryMonth::fileName(month));
    if (fd < 0)
        return false;
    m_fd = fd;
    m_month = month;
    for (KnownHost& host : m_hosts)
        host.named = false;
    return true;
}

// The month's file, begun with its magic when new; -1 after a fault,
// reported.
int HistoryRecorder::openOrCreate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Twice at most: a foreign file set aside makes room for a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = openRetrying(name, O_RDWR | O_APPEND | O_CREAT | O_EXCL);
        if (fd >= 0) {
            int error = 0;
            if (writeWhole(fd, HistoryRecord::Magic, HistoryRecord::Size, error))
                return fd;
            // Never left without its magic, which would make it foreign.
            ::close(fd);
            ::unlink(name.constData());
            fault(
                faultText(QCoreApplication::translate("HistoryRecorder", "Cannot write to history file"), path, error));
            return -1;
        }
        if (errno != EEXIST) {
            fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot create history file"), path, errno));
            return -1;
        }
        // Not blocking, so a named pipe in its place is found out, not waited on.
        fd = openRetrying(name, O_RDWR | O_APPEND | O_NONBLOCK);
        if (fd < 0 && errno != EISDIR) {
            fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot open history file"), path, errno));
            return -1;
        }
        if (fd >= 0) {
            struct stat st {};
            char head[HistoryRecord::Size];
            const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
            const ssize_t n = regular ? ::pread(fd, head, sizeof head, 0) : -1;
            if (n == HistoryRecord::Size && std::memcmp(head, HistoryRecord::Magic, HistoryRecord::Size) == 0)
                return fd;
            int error = 0;
            // Made by a run that died before its first write.
            if (n == 0 && writeWhole(fd, HistoryRecord::Magic, HistoryRecord::Size, error))
                return fd;
            ::close(fd);
            if (n == 0) {
                fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot write to history file"), path,
                                error));
                return -1;
            }
        }
        if (!setAside(path))
            return -1;
    }
    fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot create history file"), path, EEXIST));
    return -1;
}

// Moves a file that is no history file to the first free NAME.bad,
// NAME.bad.2, ...; true when it went.
bool HistoryRecorder::setAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int copy = 1; copy <= 100; ++copy) {
        const QString kept = path + QStringLiteral(".bad") + (copy == 1 ? QString() : QStringLiteral(".%1").arg(copy));
        const QByteArray to = QFile::encodeName(kept);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            m_report(QCoreApplication::translate("HistoryRecorder",
                                                 "History file %1 was not a Keepwire history file. It is kept as %2, "
                                                 "and a new history file is begun.")
                         .arg(path, kept));
            return true;
        }
        if (errno != EEXIST) {
            fault(QCoreApplication::translate(
                      "HistoryRecorder",
                      "History file %1 is not a Keepwire history file and cannot be moved aside: %2. "
                      "Move it away: recording resumes by itself, and pinging goes on meanwhile.")
                      .arg(path, systemReason(errno)));
            return false;
        }
    }
    fault(QCoreApplication::translate(
              "HistoryRecorder",
              "History file %1 is not a Keepwire history file, and %1.bad to %1.bad.100 are all taken. "
              "Move some away: recording resumes by itself, and pinging goes on meanwhile.")
              .arg(path));
    return false;
}

void HistoryRecorder::removeOldMonths(int month)
{
    const QByteArray folder = QFile::encodeName(m_folder);
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot read the history folder"), m_folder,
                        errno));
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        const int fileMonth = HistoryMonth::fromFileName(name);
        if (fileMonth < 0 || fileMonth > month - m_retentionMonths)
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) < 0 && errno != ENOENT)
            fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot remove old history file"),
                            m_folder + QLatin1Char('/') + name, errno));
    }
    ::closedir(dir);
}

void HistoryRecorder::closeFile()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) < 0 && errno != EINTR) {
        m_breakPending = true;
        fault(faultText(QCoreApplication::translate("HistoryRecorder", "Cannot close history file"),
                        m_folder + QLatin1Char('/') + HistoryMonth::fileName(m_month), errno));
    }
}

void HistoryRecorder::fault(const QString& text)
{
    // The same fault again, or one that follows from it, goes to standard
    // error only, until a record is written.
    if (m_faultReported) {
        std::fprintf(stderr, "keepwire: %s\n", qUtf8Printable(text));
        return;
    }
    m_faultReported = true;
    m_report(text);
}
