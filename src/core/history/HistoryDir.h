// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// $XDG_STATE_HOME/keepwire/history, or ~/.local/state/keepwire/history. Not
// made here: the recorder makes it with its first record.
QString historyDir();
