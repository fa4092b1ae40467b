// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/desktop/AutostartEntry.h"

#include "core/UserError.h"
#include "core/files/RegularFile.h"
#include "core/settings/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// A desktop entry is a few lines.
constexpr qint64 MaxBytes = 1 << 20;

// The Exec key's quoting: a path with characters the key reserves is quoted
// and its quotes, backslashes, dollars and backticks escaped.
QString execArgument(const QString& program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(program.cbegin(), program.cend(), [](QChar c) { return reserved.contains(c); }))
        return program;
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A backslash in a desktop entry's string value is itself escaped.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}

QString AutostartEntry::path()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/keepwire.desktop");
}

bool AutostartEntry::isEnabled()
{
    const RegularFile::Contents entry = RegularFile::read(path(), MaxBytes);
    if (!entry.isRead()) {
        if (entry.outcome != RegularFile::Outcome::Missing)
            std::fprintf(stderr, "keepwire: cannot read %s: %s\n", qPrintable(path()), qPrintable(entry.reason()));
        return false;
    }
    bool inEntry = false;
    for (const QByteArray& raw : entry.bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && (line == "Hidden=true" || line == "Hidden = true"))
            return false;
    }
    return true;
}

QString AutostartEntry::programToStart(const QString& runningProgram)
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("keepwire"));
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == QFileInfo(runningProgram).canonicalFilePath())
        return QStringLiteral("keepwire");
    return QFileInfo(runningProgram).absoluteFilePath();
}

void AutostartEntry::setEnabled(bool enabled, const QString& program)
{
    const QString file = path();
    if (!enabled) {
        if (QFile::exists(file) && !QFile::remove(file))
            throw UserError(QCoreApplication::translate("AutostartEntry", "Cannot remove %1: %2")
                                .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    if (!QDir().mkpath(QFileInfo(file).path()))
        throw UserError(
            QCoreApplication::translate("AutostartEntry", "Cannot create the folder %1").arg(QFileInfo(file).path()));
    const QByteArray entry = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Keepwire\n"
                                            "Comment=Keeps an idle network link alive\n"
                                            "Exec=%1 --minimized\n"
                                            "Icon=keepwire\n"
                                            "Terminal=false\n"
                                            "Categories=Network;\n"
                                            "X-GNOME-Autostart-enabled=true\n"
                                            "X-KDE-autostart-after=panel\n"
                                            "X-LXQt-Need-Tray=true\n")
                                 .arg(execArgument(program))
                                 .toUtf8();
    try {
        AtomicFile::write(file, entry);
    } catch (const std::runtime_error& e) {
        throw UserError(QString::fromStdString(e.what()));
    }
}
