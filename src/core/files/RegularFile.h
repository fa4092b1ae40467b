// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file the program keeps or is pointed at, without ever waiting
// on it: a named pipe, a device or a folder in its place is refused instead
// of opened for reading, which would hold the thread until someone writes.
#pragma once

#include <QByteArray>
#include <QString>

namespace RegularFile {

enum class Outcome {
    Read,
    Missing,  // also where a folder on the way is not one
    NotRegular,
    Unreadable,  // the system's reason in error
    TooLarge,
};

struct Contents {
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    int error = 0;

    bool isRead() const { return outcome == Outcome::Read; }
    // Why the file could not be read, as a clause: "it is not a regular file".
    QString reason() const;
};

// At most maxBytes are read; a longer file is TooLarge.
Contents read(const QString& path, qint64 maxBytes);

// The descriptor's file is a regular one.
bool isRegular(int fd);

}
