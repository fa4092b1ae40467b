// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing and setting aside a file without ever leaving a half-written one
// behind.
#pragma once

#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Replaces the file at path with bytes atomically (temporary file beside it,
// then rename). Throws std::runtime_error with the system's reason.
void write(const QString& path, const QByteArray& bytes);

// Removes what saves cut off by a crash left beside path: its temporary
// files, path + "." + six letters and digits with a digit among them.
// Nothing else is touched. Returns how many went.
int removeLeftovers(const QString& path);

// Moves a damaged file aside to path + ".bad", replacing an older one.
// Returns the kept copy's path; throws std::runtime_error on failure.
QString keepAside(const QString& path);

}
