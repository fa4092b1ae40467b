// Writes the fuzzer's seed files into the directory given: the files the
// two writers produce, so mutations start from the real layout.
#include "core/settings/SettingsFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Builds all the seeds in memory before opening a file, then writes them in list order and stops
// with 1 at the first failure. Wrong usage gives 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_seeds DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString home = QStringLiteral("/home/user/.config/keepwire");

    // Starts from the defaults, so fields not set below keep their default values in the changed
    // seeds.
    TSettings changed = SettingsFile::Defaults(home);
    changed.RandomP = true;
    changed.Enabled = false;
    changed.PingInterval = -3;
    changed.TimeOut = 60;
    changed.DisableError = false;
    changed.StartupWav = {false, QString()};
    changed.Hosts = QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("a=b"), QString()};
    // Takes every change made so far and drops just the hosts, giving a seed with an empty list
    // beside one with three entries, the last of them an empty string.
    TSettings noHosts = changed;
    noHosts.Hosts.clear();

    const QList<std::pair<const char*, QByteArray>> seeds = {
        {"default", SettingsFile::DefaultBytes(home)},
        {"saved-defaults", SettingsFile::SaveBytes(SettingsFile::Defaults(home))},
        {"saved-changed", SettingsFile::SaveBytes(changed)},
        {"saved-no-hosts", SettingsFile::SaveBytes(noHosts)},
    };
    for (const auto& [name, bytes] : seeds) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        // WriteOnly empties an existing file, so a second run replaces the seeds.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "settings_seeds: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
