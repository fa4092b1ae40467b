// SPDX-License-Identifier: GPL-3.0-or-later
// One record of a history file: 16 bytes, little-endian.
//
//   0      kind; 0x80 is added when the record does not run on from the one
//          before it (the clock jumped, or records were lost to a fault)
//   1-2    host id: echoes and host names; 0 in the run's own records
//   3-8    wall time in ms since 1970 UTC (48 bits); not in host names
//   9-12   Replied: the round-trip time in µs; RunStart: 1 when pinging is on;
//          0 in all others
//   13-15  checksum of bytes 0-12 (24 bits)
//
// A host name takes one record for each 8 bytes of it (UTF-8, at most 255
// bytes), written together just before the first echo of the host in a file:
// byte 3 holds the part's number, 4 the name's length in bytes, 5-12 the
// part, zero after the name's end. Host ids are the recorder's, per file.
//
// A file begins with Magic, the size of a record, so the records of a file
// that was never cut short lie at multiples of 16.
#pragma once

#include "core/history/EchoOutcome.h"

#include <QByteArray>

struct HistoryRecord {
    enum class Kind : quint8 {
        Replied = 1,
        NoReply,
        Unresolved,
        Error,
        HostName,
        RunStart,
        RunEnd,
        PingingOff,
        PingingOn,
    };

    static constexpr int Size = 16;
    static constexpr char Magic[Size + 1] = "KEEPWIRE HIST 1\n";
    static constexpr int NamePartBytes = 8;
    static constexpr int MaxNameBytes = 255;
    static constexpr qint64 MaxTimeMs = (qint64(1) << 48) - 1;

    Kind kind = Kind::Replied;
    bool afterBreak = false;
    quint16 host = 0;
    qint64 timeMs = 0;
    quint32 value = 0;
    // Host names only; nameBytes points into the bytes decoded.
    int namePart = 0;
    int nameLength = 0;
    const char* nameBytes = nullptr;

    static Kind kindOf(EchoOutcome outcome) { return Kind(quint8(outcome) + 1); }
    static EchoOutcome outcomeOf(Kind echoKind) { return EchoOutcome(quint8(echoKind) - 1); }
    static bool isEcho(Kind kind) { return kind <= Kind::Error; }
    static int namePartCount(int nameLength)
    {
        return nameLength == 0 ? 1 : (nameLength + NamePartBytes - 1) / NamePartBytes;
    }

    // Writes Size bytes: a record of any kind but HostName.
    void encode(char* out) const;
    // Writes Size bytes: part `part` of name (at most MaxNameBytes long).
    static void encodeNamePart(quint16 host, const QByteArray& name, int part, char* out);
    // Reads Size bytes; false when they are no record: a checksum, kind or
    // field that no recorder writes.
    bool decode(const char* in);

private:
    bool decodeNamePart(const char* in);
};
