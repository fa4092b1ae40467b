// SPDX-License-Identifier: GPL-3.0-or-later
// The reply reader takes whatever an update server sends, in whatever pieces
// the network cuts it into. No input may crash it or make it hold more than
// its bounds, and the pieces must not matter: the stream fed in pieces gives
// the same replies and the same end as a plain reading of it whole, done
// here the simple way. Every reply's text also goes through the 227 and the
// SIZE parsers.
//
// The first byte sets the size of the pieces, the rest is the stream.
#include "update/FtpReplyReader.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using Reply = FtpReplyReader::Reply;
using Status = FtpReplyReader::Status;

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "FtpReplyFuzzer: %s\n", what);
        std::abort();
    }
}

bool startsWithCode(const QByteArray& line)
{
    return line.size() >= 3 && line[0] >= '0' && line[0] <= '9' && line[1] >= '0' && line[1] <= '9' && line[2] >= '0'
        && line[2] <= '9';
}

// The whole stream at once, each reply looked for from its own start.
Status readWhole(const QByteArray& all, QList<Reply>& replies)
{
    qsizetype start = 0;
    for (;;) {
        qsizetype at = start;
        QByteArray code;
        QByteArrayList lines;
        for (;;) {
            const qsizetype end = all.indexOf('\n', at);
            if (end < 0) {
                const QByteArray rest = all.mid(at);
                const qsizetype length = rest.size() - (rest.endsWith('\r') ? 1 : 0);
                if (length > FtpReplyReader::MaxLineLength || all.size() - start >= FtpReplyReader::MaxReplySize)
                    return Status::TooLong;
                return Status::Incomplete;
            }
            QByteArray line = all.mid(at, end - at);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.size() > FtpReplyReader::MaxLineLength || end + 1 - start > FtpReplyReader::MaxReplySize)
                return Status::TooLong;
            at = end + 1;
            if (code.isEmpty()) {
                if (!startsWithCode(line))
                    return Status::NotFtp;
                code = line.left(3);
                lines.append(line.mid(4).trimmed());
                if (line.size() > 3 && line[3] == '-')
                    continue;
                break;
            }
            const bool last = line.startsWith(code) && (line.size() == 3 || line[3] == ' ');
            const bool repeated = line.startsWith(code + '-');
            lines.append((last || repeated ? line.mid(4) : line).trimmed());
            if (last)
                break;
        }
        replies.append(Reply{code.toInt(), QString::fromUtf8(lines.join('\n'))});
        start = at;
    }
}

void parseText(const QString& text)
{
    if (const std::optional<quint16> port = FtpReplyReader::passivePort(text))
        require(*port != 0, "a passive port of 0");
    const std::optional<quint64> size = FtpReplyReader::fileSize(text);
    bool plain = false;
    const qulonglong number = text.toULongLong(&plain);
    const bool digitsOnly = !text.isEmpty() && text.size() <= 19
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    if (digitsOnly)
        require(plain && size && *size == number, "a SIZE number read otherwise than plainly");
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = qsizetype(data[0]) + 1;
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    FtpReplyReader reader;
    QList<Reply> taken;
    Status status = Status::Incomplete;
    for (qsizetype at = 0; at < stream.size() && status == Status::Incomplete; at += piece) {
        reader.append(QByteArrayView(stream.constData() + at, std::min(piece, stream.size() - at)));
        Reply reply;
        while ((status = reader.take(reply)) == Status::Complete) {
            require(reply.code >= 0 && reply.code <= 999, "a code of more than three digits");
            require(reply.text.size() <= FtpReplyReader::MaxReplySize, "a reply over its bound");
            taken.append(reply);
            parseText(reply.text);
        }
        require(reader.bufferedSize() <= FtpReplyReader::MaxReplySize + piece, "more held than one reply");
    }
    Reply reply;
    require(reader.take(reply) == status, "a failure that did not stay");
    if (status != Status::Incomplete)
        require(reader.bufferedSize() == 0, "bytes kept after a failure");

    QList<Reply> whole;
    require(readWhole(stream, whole) == status, "another end when read whole");
    require(whole.size() == taken.size(), "another number of replies when read whole");
    for (qsizetype i = 0; i < whole.size(); ++i)
        require(whole[i].code == taken[i].code && whole[i].text == taken[i].text, "another reply when read whole");

    parseText(QString::fromUtf8(stream));
    return 0;
}
