// SPDX-License-Identifier: GPL-3.0-or-later
// The folder a path names, or while it is not there (not made yet, or
// removed) the nearest one above it that is; empty when none is.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace NearestFolder {

inline QString of(QString path)
{
    while (!path.isEmpty() && !QDir(path).exists()) {
        const QString up = QFileInfo(path).path();
        path = up == path ? QString() : up;
    }
    return path;
}

}
