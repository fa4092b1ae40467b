#include "core/settings/SettingsFile.h"

#include "core/settings/BuiltinHosts.h"
#include "core/settings/SettingsReader.h"

namespace {

// Lines are written one by one, each closed with CR LF.
class TLineWriter {
public:
    void Line(QByteArrayView text)
    {
        Bytes += text;
        Bytes += "\r\n";
    }
    void Line(QByteArrayView key, QByteArrayView value)
    {
        Bytes += key;
        Bytes += '=';
        Line(value);
    }
    QByteArray Bytes;
};

QByteArray Flag(bool on)
{
    return on ? "1" : "0";
}

// Texts are stored as their UTF-8 bytes, so plain ASCII stays one byte each.
// The reader's markers are left out of a value (pasted text can hold them):
// kept, one would cut the value short, move every later value by one place
// or, Ctrl-Z, end the file there.
QByteArray Stored(const QString& text, QByteArrayView markers)
{
    QByteArray bytes = text.toUtf8();
    bytes.removeIf([markers](char c) { return markers.contains(c); });
    return bytes;
}

// A text value ends at CR.
QByteArray Text(const QString& text)
{
    return Stored(text, "\r\x1a");
}

// A path ends at its closing quote, so it may hold CR.
QByteArray Sound(const TSound& sound)
{
    return Flag(sound.On) + ",\"" + Stored(sound.Path, "\"\x1a") + '"';
}

// The two writers differ only in the key of the startup sound.
QByteArray Write(const TSettings& s, QByteArrayView startupKey)
{
    TLineWriter w;
    w.Line("[Keepwire]");
    w.Line("Version", SettingsFile::AppVersion);
    w.Line("RandomP", Flag(s.RandomP));
    w.Line("Enabled", Flag(s.Enabled));
    w.Line("Host", Text(s.Host));
    w.Line("HostCycle", Flag(s.HostCycle));
    w.Line("PingInterval", QByteArray::number(s.PingInterval));
    w.Line("");
    w.Line("[Options]");
    w.Line("LogToFile", Flag(s.LogToFile));
    w.Line("LogFile", Text(s.LogFile));
    w.Line("TimeOut", QByteArray::number(s.TimeOut));
    w.Line("Errors", Flag(s.ErrorChoice) + ',' + (s.DisableError ? "1" : "2") + ','
               + Flag(s.RestoreOnError));
    w.Line("RandomHosts", Flag(s.RandomHosts));
    w.Line("RandomMax", QByteArray::number(s.RandomMax));
    w.Line("StartMinimized", Flag(s.StartMinimized));
    w.Line(startupKey, Sound(s.StartupWav));
    w.Line("SuccessWav", Sound(s.SuccessWav));
    w.Line("ErrorWav", Sound(s.ErrorWav));
    w.Line("");
    w.Line("[Hosts]");
    for (qsizetype i = 0; i < s.Hosts.size(); ++i)
        w.Line("n" + QByteArray::number(i + 1), Text(s.Hosts[i]));
    return w.Bytes;
}

}

TSettings SettingsFile::Defaults(const QString& windowsDir)
{
    TSettings s;
    s.RandomP = false;
    s.Enabled = true;
    s.Host = BuiltinHosts::DefaultHost;
    s.HostCycle = true;
    s.PingInterval = 10;
    s.LogToFile = false;
    s.LogFile = windowsDir + QStringLiteral("/Keepwire.log");
    s.TimeOut = 5;
    s.ErrorChoice = true;
    s.DisableError = true;
    s.RestoreOnError = true;
    s.RandomHosts = true;
    s.RandomMax = 15;
    s.StartMinimized = false;
    s.StartupWav = {true, QStringLiteral("Startup.wav")};
    s.SuccessWav = {true, QStringLiteral("Success.wav")};
    s.ErrorWav = {true, QStringLiteral("Error.wav")};
    s.Hosts = BuiltinHosts::ListHosts;
    return s;
}

QByteArray SettingsFile::SaveBytes(const TSettings& s)
{
    return Write(s, "StartupWav");
}

QByteArray SettingsFile::DefaultBytes(const QString& windowsDir)
{
    return Write(Defaults(windowsDir), "StartWav");
}

bool SettingsFile::Load(const QByteArray& bytes, TSettings& s)
{
    return TSettingsReader(bytes).LoadSettings(s);
}
