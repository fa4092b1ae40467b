// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsReader.h"

#include "core/settings/SettingsFile.h"
#include "core/settings/WholeNumber.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
constexpr char CR = 13;
constexpr char CtrlZ = 26;
}

SettingsReader::SettingsReader(QByteArrayView bytes) : m_bytes(bytes)
{
    // Ctrl-Z ends a text file for the reader, as it always has.
    const qsizetype end = m_bytes.indexOf(CtrlZ);
    if (end >= 0)
        m_bytes = m_bytes.first(end);
}

void SettingsReader::fail()
{
    if (m_settingsError)
        return;
    m_settingsError = true;
    m_failedAtEnd = atEnd();
    m_failedAt = std::max<qsizetype>(m_pos - 1, 0);
}

QString SettingsReader::damage() const
{
    if (!m_settingsError)
        return {};
    const QByteArrayView before = m_bytes.first(std::min(m_failedAt, m_bytes.size()));
    const qsizetype line = std::count(before.begin(), before.end(), '\n') + 1;
    if (m_failedAtEnd)
        return QCoreApplication::translate("SettingsReader",
                                           "The file ends at line %1, before all the settings are read.")
            .arg(line);
    const qsizetype start = before.lastIndexOf('\n') + 1;
    qsizetype end = start;
    while (end < m_bytes.size() && m_bytes[end] != CR && m_bytes[end] != '\n')
        ++end;
    return QCoreApplication::translate("SettingsReader", "Line %1, \"%2\", could not be read.")
        .arg(line)
        .arg(decode(m_bytes.sliced(start, end - start).toByteArray()));
}

int SettingsReader::readByte()
{
    if (atEnd()) {
        fail();
        return -1;
    }
    return static_cast<unsigned char>(m_bytes[m_pos++]);
}

void SettingsReader::skipToValue()
{
    // The file's last byte cannot start a value, even when it is the "=".
    for (;;) {
        const int b = readByte();
        if (b < 0)
            return;
        if (atEnd()) {
            fail();
            return;
        }
        if (b == '=')
            return;
    }
}

QByteArray SettingsReader::readUntil(char stop)
{
    QByteArray value;
    for (;;) {
        const int b = readByte();
        if (b < 0)
            break;
        if (b != static_cast<unsigned char>(stop))
            value += static_cast<char>(b);
        // A value must be followed by at least one byte; one that runs into
        // the end of the file is cut short.
        if (atEnd()) {
            fail();
            break;
        }
        if (b == static_cast<unsigned char>(stop))
            break;
    }
    return value;
}

// A file edited by hand in a single-byte editor is no UTF-8; its bytes are
// then taken one character each, so none of them is lost on the next save.
QString SettingsReader::decode(const QByteArray& bytes)
{
    return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString SettingsReader::readText() { return decode(readUntil(CR)); }

bool SettingsReader::readNumber(int64_t& field)
{
    QByteArray text = readUntil(CR);
    text.replace(' ', QByteArrayView());
    const std::optional<int64_t> value = WholeNumber::parse(text);
    if (!value) {
        // The field cannot take it: the file is damaged.
        fail();
        return false;
    }
    field = *value;
    return true;
}

bool SettingsReader::readFlagOnlyOneIsOn() { return readByte() == '1'; }

bool SettingsReader::readFlagOnlyZeroIsOff() { return readByte() != '0'; }

void SettingsReader::readErrors(Settings& s)
{
    // Three digits with one separator byte after each of the first two,
    // taken as they come whatever the separators are.
    int b = readByte();
    if (b < 0)
        return;
    s.actOnTenFailures = b == '1';
    readByte();
    b = readByte();
    if (b < 0)
        return;
    // The file says 1 for Disable; any other digit reads as Quit.
    s.tenFailuresAction = b == '1' ? TenFailuresAction::Disable : TenFailuresAction::Quit;
    readByte();
    b = readByte();
    if (b < 0)
        return;
    s.restoreOnFailure = b == '1';
}

void SettingsReader::readCue(Cue& cue)
{
    const int flag = readByte();
    if (flag < 0)
        return;
    cue.on = flag != '0';
    cue.path.clear();
    // The comma and the opening quote.
    readByte();
    readByte();
    if (!m_settingsError)
        cue.path = decode(readUntil('"'));
}

void SettingsReader::readHosts(QStringList& hosts)
{
    while (!m_settingsError) {
        skipToValue();
        if (m_settingsError)
            break;
        const QString entry = readText();
        if (!m_settingsError)
            hosts.append(entry);
    }
    // Running out of bytes in the host list is how the file ends.
    m_settingsError = false;
}

bool SettingsReader::load(Settings& s)
{
    // Each step reads one value; the first failure ends the reading.
    const auto step = [this](auto&& read) {
        if (m_settingsError)
            return;
        skipToValue();
        if (!m_settingsError)
            read();
    };
    step([&] {
        if (readUntil(CR) != SettingsFile::AppVersion)
            fail();
    });
    step([&] { s.randomInterval = readFlagOnlyOneIsOn(); });
    step([&] { s.enabled = readFlagOnlyOneIsOn(); });
    step([&] { s.host = readText(); });
    step([&] { s.hostCycle = readFlagOnlyZeroIsOff(); });
    step([&] { readNumber(s.pingInterval); });
    step([&] { s.logToFile = readFlagOnlyZeroIsOff(); });
    step([&] { s.logFile = readText(); });
    step([&] {
        if (readNumber(s.timeOut))
            s.timeOut = std::clamp(s.timeOut, SettingsFile::MinTimeOut, SettingsFile::MaxTimeOut);
    });
    step([&] { readErrors(s); });
    step([&] { s.randomHosts = readFlagOnlyOneIsOn(); });
    step([&] { readNumber(s.randomMax); });
    step([&] { s.startMinimized = readFlagOnlyZeroIsOff(); });
    step([&] { readCue(s.startupCue); });
    step([&] { readCue(s.successCue); });
    step([&] { readCue(s.errorCue); });
    if (!m_settingsError)
        readHosts(s.hosts);
    return m_settingsError;
}
