#pragma once

#include <QString>

namespace SettingsDir {
// $XDG_CONFIG_HOME/keepwire, or ~/.config/keepwire; created when missing.
QString Locate();
}
