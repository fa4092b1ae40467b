// SPDX-License-Identifier: GPL-3.0-or-later
// What the update tests share: an FTP server of the tests' own run as a
// child process, and a check reporting to a recording view, with temporary
// settings, current and cache directories.
#pragma once

#include "core/update/VersionView.h"
#include "update/VersionFetcher.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

// /usr/bin/python3 running one of the servers beside this file; stopped
// when destroyed.
class FtpServerProcess {
public:
    FtpServerProcess(const QString& script, QStringList args);
    ~FtpServerProcess();
    quint16 port() const { return m_listenPort; }
    QString dir() const { return m_files.path(); }
    // The commands the server received, in order.
    QStringList commands() const;

private:
    QTemporaryDir m_files;
    QProcess m_process;
    quint16 m_listenPort = 0;
};

// Stands in for the main window and its progress dialog: keeps what a user
// would see, and every call in order ("started <status>", "status <status>",
// "latest <text>", "close", "failed <error>").
class RecordingView : public VersionView {
public:
    void showCheckStarted(const QString& text) override;
    void showCheckStatus(const QString& text) override;
    void showLatestVersion(const QString& text) override;
    void closeCheck() override;
    void showCheckFailed(const QString& text) override;
    // The user closes the dialog (Cancel, Esc or its close box).
    void closeByUser();

    QStringList calls;
    QString status = QStringLiteral("Connecting to:");  // the dialog's label
    QString latestVersion = QStringLiteral("????");     // the "Latest Version:" field
    QString error;                                      // the last failure reported
    bool dialogVisible = false;
    bool mainWindowEnabled = true;
};

// Replies changed by command, in the usual exchange; an empty reply drops
// that step.
using Changes = QList<QPair<QString, QString>>;

struct CheckFixture {
    CheckFixture();
    ~CheckFixture();

    void writeConfig(const QByteArray& text);
    void configure(quint16 port, const QString& host = QStringLiteral("127.0.0.1"));
    // scripted_ftpd.py playing the usual exchange with these changes and
    // this version file (its size the answer to SIZE), and update.conf
    // naming it.
    void serve(const Changes& changes = {}, const QByteArray& file = "2.3\r\n");
    // Where the check keeps its copy of the file: the cache folder's.
    QString localCopy() const;
    // A copy there or in the current directory, where none may ever be.
    bool localCopyExists() const;
    // check(), then the event loop until the file is fetched or the check
    // has ended. Returns the error it ended with, thrown or reported, or an
    // empty text.
    QString runCheck();
    // completeIfFetched(), then the event loop until the check has ended.
    void complete();

    QTemporaryDir settings;
    QTemporaryDir work;
    QTemporaryDir cache;  // $XDG_CACHE_HOME
    QString oldCurrent;
    QByteArray oldCache;
    RecordingView view;
    VersionFetcher fetcher{view, settings.path()};
    std::unique_ptr<FtpServerProcess> server;
};

// A 10 ms timer that keeps how late its latest tick came: how long the
// event loop was held up at worst while it ran.
class StallProbe {
public:
    StallProbe();
    qint64 worstLateness() const { return m_worst; }  // in ms

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worst = 0;
};

// The process's peak resident memory (VmHWM) in KiB, and the reset of it to
// what is resident now.
qint64 peakMemory();
void resetPeakMemory();

// The text of the std::runtime_error the call throws, or an empty text.
QString errorOf(const std::function<void()>& call);

extern const QString User;
extern const QString Password;
