// SPDX-License-Identifier: GPL-3.0-or-later
// Splits what an FTP server sends on its control connection into replies:
// "NNN text", or a long one from "NNN-text" through the line that starts
// with "NNN ". Bytes go in as they arrive, in pieces of any size.
//
// Bounded, so a server that never ends its line or its reply costs no more
// memory than one reply: a line may hold 4 KiB, a reply 64 KiB in all.
// Each byte is looked at once, however thinly the bytes trickle in.
//
// Qt Core only, and no sockets: the fuzz target feeds it directly.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

#include <optional>

class FtpReplyReader {
public:
    static constexpr qsizetype MaxLineLength = 4 * qsizetype(1024);  // a line without its CR LF
    static constexpr qsizetype MaxReplySize = 64 * qsizetype(1024);  // every line of a reply with its line end

    struct Reply {
        int code = 0;
        QString text;  // after the code; the lines of a long reply joined by "\n"
    };

    enum class Status {
        Incomplete,  // no whole reply yet
        Complete,    // one reply taken
        NotFtp,      // a first line that does not start with three digits
        TooLong,     // a line or a reply over its bound
    };

    void append(QByteArrayView bytes);
    // Takes the next whole reply. After NotFtp or TooLong the stream makes no
    // sense any more: every later call says the same until clear().
    Status take(Reply& reply);
    void clear();
    // Bytes held for the reply not yet whole.
    qsizetype bufferedSize() const { return m_bytes.size() - m_replyStart; }

    // The port a 227 reply's text names in "h1,h2,h3,h4,p1,p2" (the first
    // six numbers so written), or nothing when there are none, a part is
    // over 255 or the port is 0. The address part is not returned: it is
    // never followed.
    static std::optional<quint16> passivePort(const QString& text);
    // The size in a 213 reply to SIZE, or nothing when the text is not a
    // plain number. A number too large for 64 bits gives the largest value.
    static std::optional<quint64> fileSize(const QString& text);

private:
    Status fail(Status status);

    QByteArray m_bytes;
    qsizetype m_replyStart = 0;  // where the reply being read begins in m_bytes
    qsizetype m_lineStart = 0;   // where its line being read begins
    qsizetype m_searchFrom = 0;  // bytes before this hold no line end of that line
    QByteArray m_code;           // the first line's code, once it is read
    QByteArrayList m_lines;
    Status m_failure = Status::Incomplete;
};
