// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the settings file back by the position of its values: the n-th value
// is what follows the n-th "=", whatever the key in front of it says.
#pragma once

#include "core/settings/Settings.h"

#include <QByteArray>
#include <QByteArrayView>

class SettingsReader {
public:
    explicit SettingsReader(QByteArrayView bytes);

    // Fills s value by value; the first failure ends the reading, so later
    // fields keep what s held. Hosts are appended to s.hosts. Returns the
    // settings error.
    bool load(Settings& s);
    // After a load that failed: where, as a sentence ("Line 7,
    // "PingInterval=1O", could not be read.").
    QString damage() const;

private:
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // The settings error, and where the reading stood when it came.
    void fail();
    // The next byte, or -1 (and the settings error) when the file has none left.
    int readByte();
    void skipToValue();
    // The bytes up to stop, which is consumed but not kept.
    QByteArray readUntil(char stop);
    QString readText();
    static QString decode(const QByteArray& bytes);
    // False (and the settings error) when the value is no whole number.
    bool readNumber(int64_t& field);
    // A flag is the first byte of its value; some fields take only "1" as
    // on, the others anything but "0".
    bool readFlagOnlyOneIsOn();
    bool readFlagOnlyZeroIsOff();
    void readErrors(Settings& s);
    void readCue(Cue& cue);
    void readHosts(QStringList& hosts);

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_settingsError = false;
    qsizetype m_failedAt = 0;
    bool m_failedAtEnd = false;
};
