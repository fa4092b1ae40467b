// The settings file: written line by line in a fixed order, read back by the
// position of each value, never by key.
#pragma once

#include "core/settings/Settings.h"

#include <QByteArray>
#include <QString>

namespace SettingsFile {

inline const QString FileName = QStringLiteral("KEEPWIRE.INI");
inline const QByteArray AppVersion = "2.2";
// The range TimeOut is held to, in seconds.
inline constexpr int64_t MinTimeOut = 0;
inline constexpr int64_t MaxTimeOut = 60;

// Texts are stored as their UTF-8 bytes; lines end with CR LF.

// The values the default file declares; DefaultBytes() writes exactly these.
TSettings Defaults(const QString& windowsDir);

// The file SaveSettings writes for these settings. A CR inside a text value
// is left out, since the reader ends the value there.
QByteArray SaveBytes(const TSettings& s);
// The file WriteDefaultSettings writes.
QByteArray DefaultBytes(const QString& windowsDir);

// Reads the file's bytes into s, value by value, as far as they go. Fields
// the reading did not reach keep what s held; the host list read is
// appended to s.Hosts. Returns SettingsError: true when the file is short,
// of another version, or holds a number (optional "-", digits, spaces) its
// field cannot take. TimeOut is pulled into MinTimeOut..MaxTimeOut.
bool Load(const QByteArray& bytes, TSettings& s);

// Replaces the file at path with bytes atomically (temporary file beside it,
// then rename). Throws std::runtime_error with the system's reason.
void WriteAtomically(const QString& path, const QByteArray& bytes);

// Moves a damaged file aside to path + ".bad", replacing an older one.
// Returns the kept copy's path; throws std::runtime_error on failure.
QString KeepDamaged(const QString& path);

}
