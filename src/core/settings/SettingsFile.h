// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: written line by line in a fixed order, read back by the
// position of each value, never by key.
#pragma once

#include "core/settings/Settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace SettingsFile {

inline const QString FileName = QStringLiteral("KEEPWIRE.INI");
inline const QByteArray AppVersion = "2.2";
// The range timeOut is held to, in seconds.
inline constexpr int64_t MinTimeOut = 0;
inline constexpr int64_t MaxTimeOut = 60;

// Texts are stored as their UTF-8 bytes; lines end with CR LF.

// The file a save writes for these settings. A CR inside a text value is
// left out, since the reader ends the value there.
QByteArray saveBytes(const Settings& s);
// The file written when there is none: Settings::defaults(settingsDir),
// with the startup cue under its older key StartWav.
QByteArray defaultBytes(const QString& settingsDir);

// Reads the file's bytes into s, value by value, as far as they go. Fields
// the reading did not reach keep what s held; the host list read is
// appended to s.hosts. Returns the settings error: true when the file is
// short, of another version, or holds a number (optional "-", digits,
// spaces) its field cannot take. timeOut is pulled into
// MinTimeOut..MaxTimeOut.
bool load(const QByteArray& bytes, Settings& s);
// Where the file's first fault stands, as a sentence; empty when none.
QString damageOf(const QByteArray& bytes);

}
