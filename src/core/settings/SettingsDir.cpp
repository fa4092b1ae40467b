// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsDir.h"

#include <QDir>

QString settingsDir()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is invalid and ignored, as the base directory rules say.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    QString dir = base + QStringLiteral("/keepwire");
    // A failure here shows up as the settings file that cannot be written.
    QDir().mkpath(dir);
    return dir;
}
