// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/Settings.h"

Settings Settings::defaults(const QString& settingsDir)
{
    Settings s;
    // The slash is added here, so settingsDir comes without one: "/a" gives "/a/Keepwire.log".
    s.logFile = settingsDir + QStringLiteral("/Keepwire.log");
    return s;
}

// Fields are compared by hand and operator!= relies on the result, so a new field must be added
// here or its changes go unnoticed. Hosts in another order count as different.
bool Settings::operator==(const Settings& o) const
{
    return randomInterval == o.randomInterval && enabled == o.enabled && host == o.host && hostCycle == o.hostCycle
        && pingInterval == o.pingInterval && logToFile == o.logToFile && logFile == o.logFile && timeOut == o.timeOut
        && actOnTenFailures == o.actOnTenFailures && tenFailuresAction == o.tenFailuresAction
        && restoreOnFailure == o.restoreOnFailure && randomHosts == o.randomHosts && randomMax == o.randomMax
        && startMinimized == o.startMinimized && startupCue == o.startupCue && successCue == o.successCue
        && errorCue == o.errorCue && hosts == o.hosts;
}
