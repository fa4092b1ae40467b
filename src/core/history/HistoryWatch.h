// SPDX-License-Identifier: GPL-3.0-or-later
// Tells when the history in a folder grows: a record appended to its newest
// month file, or a month file begun. Through inotify, so that nothing polls
// while a view of the newest is open.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class HistoryWatch : public QObject {
    Q_OBJECT
public:
    // The folder may not be there yet.
    explicit HistoryWatch(QString folder, QObject* parent = nullptr);

signals:
    void grew();

private:
    void watchNewest();

    const QString m_folder;
    QFileSystemWatcher m_watcher;  // the folder (or the one above it), and its newest month file
};
