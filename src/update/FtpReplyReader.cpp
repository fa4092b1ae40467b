// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/FtpReplyReader.h"

#include <QRegularExpression>

#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithCode(const QByteArray& line)
{
    return line.size() >= 3 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]);
}

}

void FtpReplyReader::append(QByteArrayView bytes)
{
    if (m_failure != Status::Incomplete)
        return;  // nothing more is read: the bytes need not be kept
    // Replies already taken leave the buffer here, once per piece rather
    // than once per reply.
    if (m_replyStart > 0) {
        m_bytes.remove(0, m_replyStart);
        m_lineStart -= m_replyStart;
        m_searchFrom -= m_replyStart;
        m_replyStart = 0;
    }
    m_bytes.append(bytes.data(), bytes.size());
}

FtpReplyReader::Status FtpReplyReader::take(Reply& reply)
{
    if (m_failure != Status::Incomplete)
        return m_failure;
    for (;;) {
        const qsizetype end = m_bytes.indexOf('\n', m_searchFrom);
        if (end < 0) {
            m_searchFrom = m_bytes.size();
            // A CR at the end may still be followed by its LF.
            qsizetype partial = m_bytes.size() - m_lineStart;
            if (partial > 0 && m_bytes.endsWith('\r'))
                --partial;
            // A reply at its bound that is not whole yet can only grow past it.
            if (partial > MaxLineLength || m_bytes.size() - m_replyStart >= MaxReplySize)
                return fail(Status::TooLong);
            return Status::Incomplete;
        }
        qsizetype lineEnd = end;
        if (lineEnd > m_lineStart && m_bytes[lineEnd - 1] == '\r')
            --lineEnd;
        if (lineEnd - m_lineStart > MaxLineLength || end + 1 - m_replyStart > MaxReplySize)
            return fail(Status::TooLong);
        const QByteArray line = m_bytes.mid(m_lineStart, lineEnd - m_lineStart);
        m_lineStart = m_searchFrom = end + 1;

        if (m_code.isEmpty()) {
            if (!startsWithCode(line))
                return fail(Status::NotFtp);
            m_code = line.left(3);
            m_lines = QByteArrayList{line.mid(4).trimmed()};
            if (line.size() > 3 && line[3] == '-')
                continue;
        } else {
            const bool last = line.startsWith(m_code) && (line.size() == 3 || line[3] == ' ');
            // Many servers repeat "NNN-" on the lines between; it is no part of the text.
            const bool repeated = line.startsWith(m_code + '-');
            m_lines.append((last || repeated ? line.mid(4) : line).trimmed());
            if (!last)
                continue;
        }
        reply.code = m_code.toInt();
        reply.text = QString::fromUtf8(m_lines.join('\n'));
        m_code.clear();
        m_lines.clear();
        m_replyStart = m_lineStart;
        return Status::Complete;
    }
}

void FtpReplyReader::clear() { *this = FtpReplyReader(); }

FtpReplyReader::Status FtpReplyReader::fail(Status status)
{
    m_failure = status;
    m_bytes.clear();
    m_bytes.squeeze();
    m_lines.clear();
    m_replyStart = m_lineStart = m_searchFrom = 0;
    return status;
}

std::optional<quint16> FtpReplyReader::passivePort(const QString& text)
{
    static const QRegularExpression six(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    const QRegularExpressionMatch match = six.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int high = match.capturedView(5).toInt();
    const int low = match.capturedView(6).toInt();
    const int port = high * 256 + low;
    if (high > 255 || low > 255 || port == 0)
        return std::nullopt;
    return quint16(port);
}

std::optional<quint64> FtpReplyReader::fileSize(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    quint64 size = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = quint64(c.unicode() - '0');
        size = size > (largest - digit) / 10 ? largest : size * 10 + digit;
    }
    return size;
}
