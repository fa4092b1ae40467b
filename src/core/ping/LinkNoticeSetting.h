// SPDX-License-Identifier: GPL-3.0-or-later
// Whether link notices are on. Kept in keepwire.conf beside the settings
// file, which holds only what the settings file has always held.
#pragma once

#include <QString>

namespace LinkNoticeSetting {

QString path(const QString& dir);
// Off when the file or the key is missing.
bool load(const QString& dir);
// Throws UserError when the file cannot be written.
void save(const QString& dir, bool on);

}
