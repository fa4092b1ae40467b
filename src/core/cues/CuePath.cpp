#include "core/cues/CuePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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

// The entry of dir that name stands for, or an empty string.
QString matchEntry(const QString& dir, const QString& name)
{
    if (names(dir + QLatin1Char('/') + name))
        return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString match;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!match.isEmpty())
            return QString();  // ambiguous
        match = entry;
    }
    return match;
}

}

QString CuePath::resolve(const QString& path)
{
    if (path.isEmpty() || names(path))
        return path;

    const bool absolute = path.startsWith(QLatin1Char('/'));
    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString dir = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        const QString entry = (component == QLatin1String(".") || component == QLatin1String(".."))
            ? component
            : matchEntry(dir, component);
        if (entry.isEmpty())
            return path;
        if (!resolved.isEmpty() && !resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += entry;
    }
    return resolved;
}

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
