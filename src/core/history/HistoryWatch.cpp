// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryWatch.h"

#include "core/history/HistoryMonth.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

HistoryWatch::HistoryWatch(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder))
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &HistoryWatch::grew);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchNewest();
        emit grew();
    });
    watchNewest();
}

void HistoryWatch::watchNewest()
{
    // The folder, or until it is made (at the first echo recorded), the
    // nearest one above it that is there.
    QString folder = m_folder;
    while (!QDir(folder).exists()) {
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            break;
        folder = up;
    }
    const QStringList directories = m_watcher.directories();
    if (directories != QStringList{folder}) {
        if (!directories.isEmpty())
            m_watcher.removePaths(directories);
        m_watcher.addPath(folder);
    }

    // No name filter: its wildcard is a regular expression, whose library
    // and compiled code would stay with the program for good.
    const QStringList names = QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::Reversed);
    const auto month = std::find_if(names.begin(), names.end(),
                                    [](const QString& name) { return HistoryMonth::fromFileName(name) >= 0; });
    const QString newest = month == names.end() ? QString() : m_folder + QLatin1Char('/') + *month;
    // A file removed or replaced is no longer watched: it is added again.
    const QStringList watched = m_watcher.files();
    for (const QString& path : watched)
        if (path != newest)
            m_watcher.removePath(path);
    if (!newest.isEmpty() && !watched.contains(newest))
        m_watcher.addPath(newest);
}
