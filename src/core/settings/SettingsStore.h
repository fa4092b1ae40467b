// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file in its directory: read once at start, saved whole.
#pragma once

#include "core/settings/Settings.h"

#include <QString>

#include <functional>

class SettingsStore {
public:
    explicit SettingsStore(QString dir) : m_dir(std::move(dir)) {}

    const QString& dir() const { return m_dir; }
    QString path() const;

    struct Loaded {
        Settings settings;
        bool damaged = false;  // short, of another version, or a value its field cannot take
        QString damage;        // where, as a sentence
    };
    // The file as it stands, or the defaults written in its place (held in
    // memory when even that fails, which goes to report). A file that is
    // there but cannot be read is kept aside, not overwritten.
    Loaded loadAtStart(const std::function<void(const QString& error)>& report) const;
    // The user's damaged file is kept beside fresh defaults, never destroyed.
    // Returns what to tell the user before the program ends: where the old
    // file went, or why it could not be replaced.
    QString replaceDamaged(const QString& damage) const;
    // Throws std::runtime_error with the system's reason.
    void save(const Settings& settings) const;

private:
    void writeDefaults() const;

    QString m_dir;
};
