// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/LinkNoticeSetting.h"

#include "core/UserError.h"

#include <QSettings>

namespace {
// Reads and writes one boolean in an INI file, building a fresh QSettings for each call so that
// nothing is held between calls.
const QString Key = QStringLiteral("Notices/LinkDownAndUp");
}

QString LinkNoticeSetting::path(const QString& dir) { return dir + QStringLiteral("/keepwire.conf"); }

bool LinkNoticeSetting::load(const QString& dir)
{
    return QSettings(path(dir), QSettings::IniFormat).value(Key, false).toBool();
}

void LinkNoticeSetting::save(const QString& dir, bool on)
{
    QSettings settings(path(dir), QSettings::IniFormat);
    settings.setValue(Key, on);
    // setValue() only changes memory; a failed write shows in status() after sync().
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw UserError(QStringLiteral("Cannot save %1.").arg(path(dir)));
}
