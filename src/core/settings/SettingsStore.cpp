// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsStore.h"

#include "core/files/RegularFile.h"
#include "core/settings/AtomicFile.h"
#include "core/settings/SettingsFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

// Far beyond any list of hosts a person keeps.
constexpr qint64 MaxBytes = 16 << 20;

void tellKeptCopy(const QString& kept)
{
    std::fprintf(stderr, "keepwire: kept the settings file that could not be used as %s; the defaults replace it\n",
                 qPrintable(kept));
}

}

QString SettingsStore::path() const { return m_dir + QLatin1Char('/') + SettingsFile::FileName; }

SettingsStore::Loaded SettingsStore::loadAtStart(const std::function<void(const QString& error)>& report) const
{
    const RegularFile::Contents contents = RegularFile::read(path(), MaxBytes);
    // A pipe or a folder in the file's place is set aside as a damaged file
    // is; opening it to read would wait for good.
    const bool notAFile =
        contents.outcome == RegularFile::Outcome::NotRegular || contents.outcome == RegularFile::Outcome::TooLarge;
    if (!contents.isRead() && !notAFile) {
        try {
            if (QFileInfo::exists(path()))
                tellKeptCopy(AtomicFile::keepAside(path()));
            writeDefaults();
        } catch (const std::exception& e) {
            report(QString::fromStdString(e.what()));
        }
    }
    Loaded loaded;
    loaded.settings.hosts.clear();
    const QByteArray bytes = contents.isRead() ? contents.bytes : SettingsFile::defaultBytes(m_dir);
    loaded.damaged = SettingsFile::load(bytes, loaded.settings) || notAFile;
    if (notAFile) {
        const QString why = contents.reason();
        loaded.damage = why.left(1).toUpper() + why.mid(1) + QLatin1Char('.');
    } else if (loaded.damaged)
        loaded.damage = SettingsFile::damageOf(bytes);
    return loaded;
}

QString SettingsStore::replaceDamaged(const QString& damage) const
{
    try {
        const QString kept = AtomicFile::keepAside(path());
        tellKeptCopy(kept);
        writeDefaults();
        // The program's words, then where the fault stands.
        return QCoreApplication::translate(
                   "SettingsStore",
                   "The settings file %1 could not be read. It has been kept as %2, and the next start "
                   "runs with the default settings.\n%3")
            .arg(path(), kept, damage);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keepwire: %s\n", e.what());
        return QCoreApplication::translate(
                   "SettingsStore",
                   "The settings file %1 could not be read, and it could not be replaced with the "
                   "default settings: %2")
            .arg(path(), QString::fromStdString(e.what()));
    }
}

void SettingsStore::save(const Settings& settings) const
{
    AtomicFile::write(path(), SettingsFile::saveBytes(settings));
}

void SettingsStore::writeDefaults() const { AtomicFile::write(path(), SettingsFile::defaultBytes(m_dir)); }
