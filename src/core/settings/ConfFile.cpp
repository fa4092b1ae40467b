// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ConfFile.h"

#include "core/UserError.h"
#include "core/files/RegularFile.h"
#include "core/settings/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

const QString FileName = QStringLiteral("keepwire.conf");
const QString DefaultGroup = QStringLiteral("General");
// A few lines; anything far larger is not ours.
constexpr qint64 MaxBytes = 1 << 20;

ConfFile::Values parse(const QByteArray& bytes)
{
    ConfFile::Values values;
    QString group = DefaultGroup;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        values[group + QLatin1Char('/') + line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
    }
    return values;
}

QByteArray format(const ConfFile::Values& values)
{
    QByteArray bytes;
    QString group;
    for (const auto& [key, value] : values) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString keyGroup = slash < 0 ? DefaultGroup : key.left(slash);
        if (bytes.isEmpty() || keyGroup != group) {
            if (!bytes.isEmpty())
                bytes += '\n';
            bytes += '[' + keyGroup.toUtf8() + "]\n";
            group = keyGroup;
        }
        bytes += key.mid(slash + 1).toUtf8() + '=' + value.toUtf8() + '\n';
    }
    return bytes;
}

// "keepwire.conf.lock" and the ".rmlock" chain that kills during its
// removal built on it.
bool isOldLock(const QString& name)
{
    QString rest = name;
    if (!rest.startsWith(FileName + QStringLiteral(".lock")))
        return false;
    rest.remove(0, FileName.size() + 5);
    while (rest.startsWith(QStringLiteral(".rmlock")))
        rest.remove(0, 7);
    return rest.isEmpty();
}

}

QString ConfFile::path(const QString& dir) { return dir + QLatin1Char('/') + FileName; }

ConfFile::Loaded ConfFile::load(const QString& dir)
{
    const RegularFile::Contents contents = RegularFile::read(path(dir), MaxBytes);
    Loaded loaded;
    if (contents.isRead())
        loaded.values = parse(contents.bytes);
    else if (contents.outcome != RegularFile::Outcome::Missing)
        loaded.error = QCoreApplication::translate("ConfFile", "Cannot read %1: %2").arg(path(dir), contents.reason());
    return loaded;
}

void ConfFile::save(const QString& dir, const Values& values)
{
    try {
        AtomicFile::write(path(dir), format(values));
    } catch (const std::runtime_error& e) {
        throw UserError(QString::fromStdString(e.what()));
    }
}

void ConfFile::removeLeftovers(const QString& dir)
{
    AtomicFile::removeLeftovers(path(dir));
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isOldLock(name))
            continue;
        const QByteArray leftover = QFile::encodeName(dir + QLatin1Char('/') + name);
        if (::unlink(leftover.constData()) != 0)
            std::fprintf(stderr, "keepwire: cannot remove %s: %s\n", leftover.constData(), std::strerror(errno));
    }
}
