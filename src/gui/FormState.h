// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window holds, whether its pages are made yet or not: the one
// truth its controls show and edit.
#pragma once

#include "core/events/NoticesSetting.h"
#include "core/settings/ConfFile.h"
#include "core/settings/HistorySetting.h"
#include "core/settings/Settings.h"

#include <QSize>
#include <QString>

#include <cstdint>

struct FormState {
    // Every setting but the three numbers, whose fields' texts below are
    // their truth (a text on its way to a number is kept as typed).
    Settings values;
    QString intervalEntry;
    QString randomMaxEntry;
    QString timeOutEntry;

    int64_t sentCount = 0;
    int64_t failuresInARow = 0;
    // Kept apart from the settings file: in keepwire.conf and the desktop's
    // autostart entry.
    bool startAtLogin = false;
    HistorySetting history;
    NoticesSetting notices;
    // The window's size as the user left it; invalid until one is known, and
    // the window then takes its designed size.
    QSize windowSize;
    // The close box hides the window into the tray instead of ending.
    bool closeKeepsInTray = false;
    QString latestVersion = QStringLiteral("????");
    // Pinging paused until then (Unix time), beside the A&ctive box; 0 when
    // not. No setting: the box shows it off, values.enabled stays.
    int64_t pausedUntil = 0;
    // The page shown, by its place among the tabs: the Main page is the first.
    int page = 0;
    // Edited since the last save: Apply is enabled while it is set.
    bool changed = false;

    // The settings as the fields hold them.
    Settings settings() const;
    // Takes s, the numbers as their fields would show them.
    void setSettings(const Settings& s);
    // Everything the window keeps in keepwire.conf, read and written in one
    // go; what is missing or not a number keeps its default.
    void readConf(const ConfFile::Values& conf);
    void writeConf(ConfFile::Values& conf) const;
};
