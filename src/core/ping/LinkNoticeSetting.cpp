// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/LinkNoticeSetting.h"

#include "core/settings/ConfFile.h"

namespace {
// Reads and writes one boolean in an INI file, building a fresh QSettings for each call so that
// nothing is held between calls.
const QString Key = QStringLiteral("Notices/LinkDownAndUp");
}

bool LinkNoticeSetting::load(const QString& dir, const std::function<void(const QString& error)>& report)
{
    const ConfFile::Loaded loaded = ConfFile::load(dir);
    if (!loaded.error.isEmpty())
        report(loaded.error);
    const auto found = loaded.values.find(Key);
    return found != loaded.values.end() && found->second == QStringLiteral("true");
}

void LinkNoticeSetting::save(const QString& dir, bool on)
{
    // A file that could not be read is replaced: what it held is lost already.
    ConfFile::Values values = ConfFile::load(dir).values;
    values[Key] = on ? QStringLiteral("true") : QStringLiteral("false");
    ConfFile::save(dir, values);
}
