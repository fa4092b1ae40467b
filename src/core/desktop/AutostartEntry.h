// SPDX-License-Identifier: GPL-3.0-or-later
// Starting at login: the desktop's autostart entry for Keepwire, the only
// place that choice lives (the settings file knows nothing of it).
#pragma once

#include <QString>

namespace AutostartEntry {

// $XDG_CONFIG_HOME/autostart/keepwire.desktop, by default under ~/.config.
QString path();
// Ticked when the entry exists and the desktop has not hidden it.
bool isEnabled();
// Writes the entry for `program`, or removes it. Throws UserError.
void setEnabled(bool enabled, const QString& program);
// What the entry starts: "keepwire" where that is the program on the
// path, else the running program's own path.
QString programToStart(const QString& runningProgram);

}
