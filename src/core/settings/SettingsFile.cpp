// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsFile.h"

#include "core/settings/SettingsReader.h"

namespace {

// Lines are written one by one, each closed with CR LF.
class LineWriter {
public:
    void line(QByteArrayView text)
    {
        m_bytes += text;
        m_bytes += "\r\n";
    }
    void line(QByteArrayView key, QByteArrayView value)
    {
        m_bytes += key;
        m_bytes += '=';
        line(value);
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QByteArray flag(bool on) { return on ? "1" : "0"; }

// Texts are stored as their UTF-8 bytes, so plain ASCII stays one byte each.
// The reader's markers are left out of a value (pasted text can hold them):
// kept, one would cut the value short, move every later value by one place
// or, Ctrl-Z, end the file there.
QByteArray stored(const QString& text, QByteArrayView markers)
{
    QByteArray bytes = text.toUtf8();
    bytes.removeIf([markers](char c) { return markers.contains(c); });
    return bytes;
}

// A text value ends at CR.
QByteArray text(const QString& value) { return stored(value, "\r\x1a"); }

// A path ends at its closing quote, so it may hold CR.
QByteArray cue(const Cue& c) { return flag(c.on) + ",\"" + stored(c.path, "\"\x1a") + '"'; }

// The two writers differ only in the key of the startup cue.
QByteArray write(const Settings& s, QByteArrayView startupKey)
{
    LineWriter w;
    w.line("[Keepwire]");
    w.line("Version", SettingsFile::AppVersion);
    w.line("RandomP", flag(s.randomInterval));
    w.line("Enabled", flag(s.enabled));
    w.line("Host", text(s.host));
    w.line("HostCycle", flag(s.hostCycle));
    w.line("PingInterval", QByteArray::number(s.pingInterval));
    w.line("");
    w.line("[Options]");
    w.line("LogToFile", flag(s.logToFile));
    w.line("LogFile", text(s.logFile));
    w.line("TimeOut", QByteArray::number(s.timeOut));
    w.line("Errors",
           flag(s.actOnTenFailures) + ',' + (s.tenFailuresAction == TenFailuresAction::Disable ? "1" : "2") + ','
               + flag(s.restoreOnFailure));
    w.line("RandomHosts", flag(s.randomHosts));
    w.line("RandomMax", QByteArray::number(s.randomMax));
    w.line("StartMinimized", flag(s.startMinimized));
    w.line(startupKey, cue(s.startupCue));
    w.line("SuccessWav", cue(s.successCue));
    w.line("ErrorWav", cue(s.errorCue));
    w.line("");
    w.line("[Hosts]");
    for (qsizetype i = 0; i < s.hosts.size(); ++i)
        w.line("n" + QByteArray::number(i + 1), text(s.hosts[i]));
    return w.bytes();
}

}

QByteArray SettingsFile::saveBytes(const Settings& s) { return write(s, "StartupWav"); }

QByteArray SettingsFile::defaultBytes(const QString& settingsDir)
{
    return write(Settings::defaults(settingsDir), "StartWav");
}

bool SettingsFile::load(const QByteArray& bytes, Settings& s) { return SettingsReader(bytes).load(s); }

QString SettingsFile::damageOf(const QByteArray& bytes)
{
    SettingsReader reader(bytes);
    Settings ignored;
    reader.load(ignored);
    return reader.damage();
}
