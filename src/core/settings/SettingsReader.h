// Reads the settings file back by the position of its values: the n-th value
// is what follows the n-th "=", whatever the key in front of it says.
#pragma once

#include "core/settings/Settings.h"

#include <QByteArray>
#include <QByteArrayView>

class TSettingsReader {
public:
    explicit TSettingsReader(QByteArrayView bytes);

    // Fills s value by value; the first failure ends the reading, so later
    // fields keep what s held. Hosts are appended to s.Hosts. Returns
    // SettingsError.
    bool LoadSettings(TSettings& s);

private:
    bool AtEnd() const { return Pos >= Bytes.size(); }
    // The next byte, or -1 (and SettingsError) when the file has none left.
    int ReadByte();
    void SkipToValue();
    // The bytes up to stop, which is consumed but not kept.
    QByteArray ReadUntil(char stop);
    QString ReadText();
    static QString Decode(const QByteArray& bytes);
    // False (and SettingsError) when the value is no whole number.
    bool ReadNumber(int64_t& field);
    // A flag is the first byte of its value; some fields take only "1" as
    // on, the others anything but "0".
    bool FlagOnWhen1();
    bool FlagOffWhen0();
    void ReadErrors(TSettings& s);
    void ReadSound(TSound& sound);
    void ReadHosts(QStringList& hosts);

    QByteArrayView Bytes;
    qsizetype Pos = 0;
    bool SettingsError = false;
};
