// The user's settings, one field per key of the settings file.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct TSound {
    bool On = false;
    QString Path;
    bool operator==(const TSound& o) const { return On == o.On && Path == o.Path; }
};

struct TSettings {
    bool RandomP = false;
    bool Enabled = true;
    QString Host;
    bool HostCycle = false;
    int64_t PingInterval = 10;
    bool LogToFile = false;
    QString LogFile;
    int64_t TimeOut = 5;
    // The three values of the "Errors" line.
    bool ErrorChoice = false;
    bool DisableError = true;  // false: quit
    bool RestoreOnError = false;
    bool RandomHosts = false;
    int64_t RandomMax = 15;
    bool StartMinimized = false;
    TSound StartupWav;
    TSound SuccessWav;
    TSound ErrorWav;
    QStringList Hosts;

    bool operator==(const TSettings& o) const;
    bool operator!=(const TSettings& o) const { return !(*this == o); }
};
