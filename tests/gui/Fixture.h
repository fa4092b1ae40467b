// A running Keepwire under the offscreen platform: a settings directory of its
// own, message boxes recorded instead of shown, a fixed clock, and the real
// echo component on loopback.
#pragma once

#include "gui/MessageBoxes.h"
#include "app/KeepwireApp.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "NetSandbox.h"
#include "core/settings/SettingsFile.h"
#include "core/ping/StatusLine.h"

#include <QFile>
#include <QtWidgets>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class Fixture {
public:
    Fixture()
    {
        qputenv("XDG_CONFIG_HOME", Dir.path().toUtf8());
        NetSandbox::UseHostsFile("127.0.0.1 localhost\n127.0.0.5 canonical.test alias.test\n");
        Dialogs::SetHook([this](const Dialogs::Shown& box) { Shown << box; });
        // 21 December 1997, 14:03:07 UTC.
        StatusLine::SetClock([] { return std::time_t(882712987); });
    }
    ~Fixture()
    {
        Dialogs::SetHook(nullptr);
        StatusLine::SetClock(nullptr);
    }

    QString SettingsDir() const { return Dir.path() + QStringLiteral("/keepwire"); }
    QString SettingsPath() const { return SettingsDir() + QStringLiteral("/KEEPWIRE.INI"); }
    QString LogPath() const { return SettingsDir() + QStringLiteral("/Keepwire.log"); }

    // Settings that ping loopback only, with no sounds.
    TSettings Loopback() const
    {
        TSettings s = SettingsFile::Defaults(SettingsDir());
        s.Host = QStringLiteral("127.0.0.1");
        s.Hosts = QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
        s.HostCycle = false;
        s.StartupWav.On = s.SuccessWav.On = s.ErrorWav.On = false;
        s.ErrorChoice = false;
        s.RestoreOnError = false;
        return s;
    }

    void WriteSettings(const QByteArray& bytes)
    {
        QDir().mkpath(SettingsDir());
        QFile f(SettingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    TForm1& Start(const TSettings& s) { return Start(SettingsFile::SaveBytes(s)); }
    TForm1& Start(const QByteArray& settingsFile)
    {
        WriteSettings(settingsFile);
        return Start();
    }
    TForm1& Start()
    {
        App = std::make_unique<TKeepwire>(Platform);
        App->Form1->EndApplication = [this](int code) { ExitCodes << code; };
        return *App->Form1;
    }

    QByteArray ReadFile(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList Reports(Dialogs::Kind kind = Dialogs::Kind::ErrorReport) const
    {
        QStringList texts;
        for (const Dialogs::Shown& box : Shown)
            if (box.kind == kind)
                texts << box.text;
        return texts;
    }

    QTemporaryDir Dir;
    QList<Dialogs::Shown> Shown;
    QList<int> ExitCodes;  // each time the program told its event loop to end
    LinuxIcmpPlatform Platform;
    std::unique_ptr<TKeepwire> App;
};
