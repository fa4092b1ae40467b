// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cues/CuePath.h"

#include "core/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Something of this name is in the directory, even a dangling link.
bool names(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The entry of dir that name stands for, or an empty string.
QString matchEntry(const QString& dir, const QString& name)
{
    if (names(dir + QLatin1Char('/') + name))
        return name;
    QString match;
    for (const QString& entry : entriesOf(dir)) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!match.isEmpty())
            return QString();  // ambiguous
        match = entry;
    }
    return match;
}

QString joined(const QString& dir, const QString& name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

// What path stands for below base, matched component by component, or an
// empty string when a component has no single match.
QString matchBelow(const QString& base, const QString& path)
{
    QString resolved = base;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString entry = (component == QLatin1String(".") || component == QLatin1String(".."))
            ? component
            : matchEntry(resolved, component);
        if (entry.isEmpty())
            return QString();
        resolved = joined(resolved, entry);
    }
    return resolved;
}

// $XDG_DATA_DIRS as the base directory rules read it: relative entries are
// invalid and ignored, and without an absolute one the defaults stand.
QStringList dataDirs()
{
    QStringList dirs;
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    }
    return dirs.isEmpty() ? QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")} : dirs;
}

QStringList defaultSounds()
{
    const Settings defaults;
    return {defaults.startupCue.path, defaults.successCue.path, defaults.errorCue.path};
}

}

QString CuePath::userDir()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is invalid and ignored, as the base directory rules say.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/keepwire"));
}

QStringList CuePath::searchDirs(const QString& programDir)
{
    QStringList dirs{userDir(), QDir::cleanPath(programDir + QStringLiteral("/../share/keepwire"))};
    for (const QString& dir : dataDirs())
        dirs << QDir::cleanPath(dir + QStringLiteral("/keepwire"));
    dirs.removeDuplicates();
    return dirs;
}

QStringList CuePath::searchDirs() { return searchDirs(QCoreApplication::applicationDirPath()); }

QString CuePath::resolve(const QString& path, const QStringList& dirs)
{
    if (path.isEmpty())
        return path;
    if (QDir::isAbsolutePath(path)) {
        if (names(path))
            return path;
        QString found = matchBelow(QStringLiteral("/"), path);
        return found.isEmpty() ? path : found;
    }
    for (const QString& dir : dirs) {
        QString exact = joined(dir, path);
        if (names(exact))
            return exact;
        QString found = matchBelow(dir, path);
        if (!found.isEmpty())
            return found;
    }
    return dirs.isEmpty() ? path : joined(dirs.constFirst(), path);
}

QString CuePath::resolve(const QString& path) { return resolve(path, searchDirs()); }

bool CuePath::probe(const QString& path)
{
    if (path.isEmpty())
        return true;
    // Non-blocking, so that a named pipe in the cue's place cannot hang us.
    const int fd = ::open(QFile::encodeName(resolve(path)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

bool CuePath::placeDefaultSounds(const QStringList& dirs)
{
    if (dirs.isEmpty())
        return true;
    const QString& user = dirs.constFirst();
    const QStringList installed = dirs.mid(1);
    bool placed = true;
    for (const QString& name : defaultSounds()) {
        const QStringList present = entriesOf(user);
        const bool usersOwn = std::any_of(present.cbegin(), present.cend(), [&name](const QString& entry) {
            return entry.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (usersOwn)
            continue;
        for (const QString& dir : installed) {
            const QString source = joined(dir, name);
            if (!QFileInfo(source).isFile())
                continue;
            if (!QDir().mkpath(user) || !QFile::copy(source, joined(user, name))) {
                qWarning("keepwire: cannot copy %s into %s", qPrintable(source), qPrintable(user));
                placed = false;
            }
            break;
        }
    }
    return placed;
}

bool CuePath::placeDefaultSounds() { return placeDefaultSounds(searchDirs()); }
