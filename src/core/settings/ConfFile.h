// SPDX-License-Identifier: GPL-3.0-or-later
// keepwire.conf: what the program keeps beyond the settings file, as
// "[Group]" and "Key=value" lines. Saved as the settings file is (a whole new
// file renamed into place), never behind a lock file that a killed run could
// leave for every later save to wait on.
#pragma once

#include <QString>

#include <map>

namespace ConfFile {

QString path(const QString& dir);

// Keyed "Group/Key".
using Values = std::map<QString, QString>;

struct Loaded {
    Values values;
    // Why a file that is there could not be read; empty when it was read or
    // is missing.
    QString error;
};
Loaded load(const QString& dir);

// Throws UserError with the reason.
void save(const QString& dir, const Values& values);

// What crashed saves left, and the lock files of the earlier way of saving.
void removeLeftovers(const QString& dir);

}
