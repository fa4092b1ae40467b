#include "core/settings/SettingsReader.h"

#include "core/settings/SettingsFile.h"
#include "core/settings/WholeNumber.h"

#include <algorithm>

namespace {
constexpr char CR = 13;
constexpr char CtrlZ = 26;
}

TSettingsReader::TSettingsReader(QByteArrayView bytes)
    : Bytes(bytes)
{
    // Ctrl-Z ends a text file for the reader, as it always has.
    const qsizetype end = Bytes.indexOf(CtrlZ);
    if (end >= 0)
        Bytes = Bytes.first(end);
}

int TSettingsReader::ReadByte()
{
    if (AtEnd()) {
        SettingsError = true;
        return -1;
    }
    return static_cast<unsigned char>(Bytes[Pos++]);
}

void TSettingsReader::SkipToValue()
{
    // The file's last byte cannot start a value, even when it is the "=".
    for (;;) {
        const int b = ReadByte();
        if (b < 0)
            return;
        if (AtEnd()) {
            SettingsError = true;
            return;
        }
        if (b == '=')
            return;
    }
}

QByteArray TSettingsReader::ReadUntil(char stop)
{
    QByteArray value;
    for (;;) {
        const int b = ReadByte();
        if (b < 0)
            break;
        if (b != static_cast<unsigned char>(stop))
            value += static_cast<char>(b);
        // A value must be followed by at least one byte; one that runs into
        // the end of the file is cut short.
        if (AtEnd()) {
            SettingsError = true;
            break;
        }
        if (b == static_cast<unsigned char>(stop))
            break;
    }
    return value;
}

// A file edited by hand in a single-byte editor is no UTF-8; its bytes are
// then taken one character each, so none of them is lost on the next save.
QString TSettingsReader::Decode(const QByteArray& bytes)
{
    return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString TSettingsReader::ReadText()
{
    return Decode(ReadUntil(CR));
}

bool TSettingsReader::ReadNumber(int64_t& field)
{
    QByteArray text = ReadUntil(CR);
    text.replace(' ', QByteArrayView());
    const std::optional<int64_t> value = WholeNumber::Parse(text);
    if (!value) {
        // The field cannot take it: the file is damaged.
        SettingsError = true;
        return false;
    }
    field = *value;
    return true;
}

bool TSettingsReader::FlagOnWhen1()
{
    return ReadByte() == '1';
}

bool TSettingsReader::FlagOffWhen0()
{
    return ReadByte() != '0';
}

void TSettingsReader::ReadErrors(TSettings& s)
{
    // Three digits with one separator byte after each of the first two,
    // taken as they come whatever the separators are.
    int b = ReadByte();
    if (b < 0)
        return;
    s.ErrorChoice = b == '1';
    ReadByte();
    b = ReadByte();
    if (b < 0)
        return;
    s.DisableError = b == '1';
    ReadByte();
    b = ReadByte();
    if (b < 0)
        return;
    s.RestoreOnError = b == '1';
}

void TSettingsReader::ReadSound(TSound& sound)
{
    const int flag = ReadByte();
    if (flag < 0)
        return;
    sound.On = flag != '0';
    sound.Path.clear();
    // The comma and the opening quote.
    ReadByte();
    ReadByte();
    if (!SettingsError)
        sound.Path = Decode(ReadUntil('"'));
}

void TSettingsReader::ReadHosts(QStringList& hosts)
{
    while (!SettingsError) {
        SkipToValue();
        if (SettingsError)
            break;
        const QString entry = ReadText();
        if (!SettingsError)
            hosts.append(entry);
    }
    // Running out of bytes in the host list is how the file ends.
    SettingsError = false;
}

bool TSettingsReader::LoadSettings(TSettings& s)
{
    // Each step reads one value; the first failure ends the reading.
    const auto step = [this](auto&& read) {
        if (SettingsError)
            return;
        SkipToValue();
        if (!SettingsError)
            read();
    };
    step([&] {
        if (ReadUntil(CR) != SettingsFile::AppVersion)
            SettingsError = true;
    });
    step([&] { s.RandomP = FlagOnWhen1(); });
    step([&] { s.Enabled = FlagOnWhen1(); });
    step([&] { s.Host = ReadText(); });
    step([&] { s.HostCycle = FlagOffWhen0(); });
    step([&] { ReadNumber(s.PingInterval); });
    step([&] { s.LogToFile = FlagOffWhen0(); });
    step([&] { s.LogFile = ReadText(); });
    step([&] {
        if (ReadNumber(s.TimeOut))
            s.TimeOut = std::clamp(s.TimeOut, SettingsFile::MinTimeOut, SettingsFile::MaxTimeOut);
    });
    step([&] { ReadErrors(s); });
    step([&] { s.RandomHosts = FlagOnWhen1(); });
    step([&] { ReadNumber(s.RandomMax); });
    step([&] { s.StartMinimized = FlagOffWhen0(); });
    step([&] { ReadSound(s.StartupWav); });
    step([&] { ReadSound(s.SuccessWav); });
    step([&] { ReadSound(s.ErrorWav); });
    if (!SettingsError)
        ReadHosts(s.Hosts);
    return SettingsError;
}
