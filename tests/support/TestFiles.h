// SPDX-License-Identifier: GPL-3.0-or-later
// Files as a test reads them back.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestFiles {
// The whole file; empty when there is none.
inline QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}
