// SPDX-License-Identifier: GPL-3.0-or-later
// keepwire --export: the recorded history of a time range to standard
// output, read with no display, socket or settings.
#pragma once

#include "app/CommandLine.h"

namespace HistoryExportCommand {

// Reads the history folder, writes the export and gives the exit status:
// what could not be read is told on standard error and the rest exported;
// output that cannot be written is a failure.
int run(const CommandLine::ExportRequest& request, const QString& folder);

}
