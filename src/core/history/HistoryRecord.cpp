// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryRecord.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint8 BreakBit = 0x80;
constexpr int ChecksumAt = 13;

quint64 load64(const char* in)
{
    quint64 v;
    std::memcpy(&v, in, sizeof v);
    return qFromLittleEndian(v);
}

// A 64-bit finaliser that spreads every input bit over the whole word, so a
// record read at the wrong offset or with a changed byte fails its check but
// for one chance in 16 million.
quint64 mix(quint64 x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

quint32 checksum(const char* record)
{
    const quint64 low = load64(record);
    const quint64 high = load64(record + 8) & 0xff'ffff'ffffULL;  // bytes 8-12
    return quint32(mix(low ^ mix(high ^ 0x6b65'6570'7769'7265ULL)) >> 40);
}

void seal(char* out)
{
    const quint32 sum = checksum(out);
    out[ChecksumAt] = char(sum);
    out[ChecksumAt + 1] = char(sum >> 8);
    out[ChecksumAt + 2] = char(sum >> 16);
}

}

void HistoryRecord::encode(char* out) const
{
    out[0] = char(quint8(kind) | (afterBreak ? BreakBit : 0));
    qToLittleEndian(host, out + 1);
    const quint64 time = quint64(timeMs);
    for (int i = 0; i < 6; ++i)
        out[3 + i] = char(time >> (8 * i));
    qToLittleEndian(value, out + 9);
    seal(out);
}

void HistoryRecord::encodeNamePart(quint16 host, const QByteArray& name, int part, char* out)
{
    std::memset(out, 0, Size);
    out[0] = char(Kind::HostName);
    qToLittleEndian(host, out + 1);
    out[3] = char(part);
    out[4] = char(name.size());
    const qsizetype from = qsizetype(part) * NamePartBytes;
    std::memcpy(out + 5, name.constData() + from, size_t(qMin<qsizetype>(NamePartBytes, name.size() - from)));
    seal(out);
}

bool HistoryRecord::decode(const char* in)
{
    const quint32 sum =
        quint8(in[ChecksumAt]) | quint32(quint8(in[ChecksumAt + 1])) << 8 | quint32(quint8(in[ChecksumAt + 2])) << 16;
    if (sum != checksum(in))
        return false;
    const quint8 first = quint8(in[0]);
    kind = Kind(first & ~BreakBit);
    afterBreak = (first & BreakBit) != 0;
    host = qFromLittleEndian<quint16>(in + 1);
    timeMs = qint64(load64(in + 3) & MaxTimeMs);
    value = qFromLittleEndian<quint32>(in + 9);
    switch (kind) {
    case Kind::Replied:
        return true;
    case Kind::NoReply:
    case Kind::Unresolved:
    case Kind::Error:
        return value == 0;
    case Kind::HostName:
        return !afterBreak && decodeNamePart(in);
    case Kind::RunStart:
        return host == 0 && value <= 1;
    case Kind::RunEnd:
    case Kind::PingingOff:
    case Kind::PingingOn:
        return host == 0 && value == 0;
    }
    return false;
}

bool HistoryRecord::decodeNamePart(const char* in)
{
    namePart = quint8(in[3]);
    nameLength = quint8(in[4]);
    nameBytes = in + 5;
    if (namePart >= namePartCount(nameLength))
        return false;
    const int used = qMin(nameLength - namePart * NamePartBytes, NamePartBytes);
    for (int i = used; i < NamePartBytes; ++i) {
        if (nameBytes[i] != 0)
            return false;
    }
    return true;
}
