// What the update tests share: an FTP server of the tests' own run as a
// child process, and a check reporting to a recording view, with temporary
// settings and current directories.
#pragma once

#include "core/update/VersionFetcher.h"
#include "core/update/VersionView.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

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
// "latest <text>", "close").
class RecordingView : public VersionView {
public:
    void showCheckStarted(const QString& text) override;
    void showCheckStatus(const QString& text) override;
    void showLatestVersion(const QString& text) override;
    void closeCheck() override;
    // The user closes the dialog (Cancel, Esc or its close box).
    void closeByUser();

    QStringList calls;
    QString status = QStringLiteral("Connecting to:");  // the dialog's label
    QString latestVersion = QStringLiteral("????");     // the "Latest Version:" field
    bool dialogVisible = false;
    bool mainWindowEnabled = true;
};

struct CheckFixture {
    CheckFixture();
    ~CheckFixture();

    void writeConfig(const QByteArray& text);
    void configure(quint16 port, const QString& host = QStringLiteral("127.0.0.1"));
    bool localCopyExists() const;

    QTemporaryDir settings;
    QTemporaryDir work;
    QString oldCurrent;
    RecordingView view;
    VersionFetcher fetcher{view, settings.path()};
};

// The text of the std::runtime_error the call throws, or an empty text.
QString errorOf(const std::function<void()>& call);

extern const QString User;
extern const QString Password;
