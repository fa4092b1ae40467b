// SPDX-License-Identifier: GPL-3.0-or-later
// Settings for a test that pings: loopback only, one host, no sounds, and
// nothing that acts on failures.
#pragma once

#include "core/settings/Settings.h"

#include <QStringList>

inline Settings loopbackSettings(Settings s)
{
    s.host = QStringLiteral("127.0.0.1");
    s.hosts = QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
    s.hostCycle = false;
    s.startupCue.on = s.successCue.on = s.errorCue.on = false;
    s.actOnTenFailures = false;
    s.restoreOnFailure = false;
    return s;
}
