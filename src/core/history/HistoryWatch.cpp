// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryWatch.h"

#include "core/files/NearestFolder.h"
#include "core/history/HistoryMonth.h"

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
    // nearest one above it.
    const QString folder = NearestFolder::of(m_folder);
    const QStringList directories = m_watcher.directories();
    if (!folder.isEmpty() && directories != QStringList{folder}) {
        if (!directories.isEmpty())
            m_watcher.removePaths(directories);
        m_watcher.addPath(folder);
    }

    const std::vector<int> months = HistoryMonth::monthsIn(m_folder);
    const QString newest =
        months.empty() ? QString() : m_folder + QLatin1Char('/') + HistoryMonth::fileName(months.back());
    // A file removed or replaced is no longer watched: it is added again.
    const QStringList watched = m_watcher.files();
    for (const QString& path : watched)
        if (path != newest)
            m_watcher.removePath(path);
    if (!newest.isEmpty() && !watched.contains(newest))
        m_watcher.addPath(newest);
}
