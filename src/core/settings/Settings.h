// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings, one field per key of the settings file.
#pragma once

#include "core/cues/Cue.h"
#include "core/settings/BuiltinHosts.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What to do when ten pings in a row have failed; the file stores 1 or 2.
enum class TenFailuresAction { Disable, Quit };

// The member initialisers are the program's defaults, the values a new
// settings file holds; only the log file's place depends on where that is.
struct Settings {
    bool randomInterval = false;
    bool enabled = true;
    QString host = BuiltinHosts::DefaultHost;
    bool hostCycle = true;
    int64_t pingInterval = 10;  // minutes
    bool logToFile = false;
    QString logFile;
    int64_t timeOut = 5;  // seconds
    // The three values of the "Errors" line.
    bool actOnTenFailures = true;
    TenFailuresAction tenFailuresAction = TenFailuresAction::Disable;
    bool restoreOnFailure = true;
    bool randomHosts = true;
    int64_t randomMax = 15;
    bool startMinimized = false;
    Cue startupCue{true, QStringLiteral("Startup.wav")};
    Cue successCue{true, QStringLiteral("Success.wav")};
    Cue errorCue{true, QStringLiteral("Error.wav")};
    QStringList hosts = BuiltinHosts::ListHosts;

    // The defaults, with the log file in settingsDir.
    static Settings defaults(const QString& settingsDir);

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};
