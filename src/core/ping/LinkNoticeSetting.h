// SPDX-License-Identifier: GPL-3.0-or-later
// Whether link notices are on. Kept in keepwire.conf beside the settings
// file, which holds only what the settings file has always held.
#pragma once

#include <QString>

#include <functional>

namespace LinkNoticeSetting {

// Off when the file or the key is missing; a file that cannot be read goes
// to report, and the notices stay off.
bool load(const QString& dir, const std::function<void(const QString& error)>& report);
// Keeps what else the file holds. Throws UserError when it cannot be written.
void save(const QString& dir, bool on);

}
