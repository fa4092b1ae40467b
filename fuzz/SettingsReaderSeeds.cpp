// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzer's seed files into the directory given: the files the
// two writers produce, so mutations start from the real layout.
#include "core/settings/SettingsFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Returns 2 for wrong usage and 1 at the first seed that cannot be written; seeds written before
// that one stay.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: SettingsReaderSeeds DIR\n");
        return 2;
    }
    // The directory is not created here: if it is missing, the first open fails.
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // A fixed path, so the seeds don't depend on who runs the program.
    const QString home = QStringLiteral("/home/user/.config/keepwire");

    Settings changed = Settings::defaults(home);
    changed.randomInterval = true;
    changed.enabled = false;
    changed.pingInterval = -3;
    changed.timeOut = 60;
    changed.tenFailuresAction = TenFailuresAction::Quit;
    changed.startupCue = {false, QString()};
    changed.hosts = QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("a=b"), QString()};
    // Copied after the changes above, so the two seeds differ in their host list alone; a change
    // to be in both has to come before this line.
    Settings noHosts = changed;
    noHosts.hosts.clear();

    const QList<std::pair<const char*, QByteArray>> seeds = {
        {"default", SettingsFile::defaultBytes(home)},
        {"saved-defaults", SettingsFile::saveBytes(Settings::defaults(home))},
        {"saved-changed", SettingsFile::saveBytes(changed)},
        {"saved-no-hosts", SettingsFile::saveBytes(noHosts)},
    };
    for (const auto& [name, bytes] : seeds) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        // A failed write gives -1 and a partial one a smaller count, so both differ from the size.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "SettingsReaderSeeds: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
