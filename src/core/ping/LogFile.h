// SPDX-License-Identifier: GPL-3.0-or-later
// The log file: append-only text, CR LF after every line, opened and closed
// for each line so other programs may read or move it between pings.
#pragma once

#include <QString>

namespace LogFile {
// Appends line to the file at path; a file that has to be created first gets
// the status header. Throws UserError with the system's reason.
void append(const QString& path, const QString& line);
}
