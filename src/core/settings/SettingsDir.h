// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// $XDG_CONFIG_HOME/keepwire, or ~/.config/keepwire; created when missing.
QString settingsDir();
