// What the update tests share: an FTP server of the tests' own run as a
// child process, and a check wired the way the main window wires it, with
// temporary settings and current directories.
#pragma once

#include "gui/UpdateProgressDialog.h"
#include "gui/VersionCheck.h"

#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

// /usr/bin/python3 running one of the servers beside this file; stopped
// when destroyed.
class FtpServerProcess {
public:
    FtpServerProcess(const QString& script, QStringList args);
    ~FtpServerProcess();
    quint16 Port() const { return ListenPort; }
    QString Dir() const { return Files.path(); }
    // The commands the server received, in order.
    QStringList Commands() const;

private:
    QTemporaryDir Files;
    QProcess Process;
    quint16 ListenPort = 0;
};

struct CheckFixture {
    CheckFixture();
    ~CheckFixture();

    void WriteConfig(const QByteArray& text);
    void Configure(quint16 port, const QString& host = QStringLiteral("127.0.0.1"));
    bool LocalCopyExists() const;

    QTemporaryDir Settings;
    QTemporaryDir Work;
    QString OldCurrent;
    QWidget MainWindow;
    QLineEdit LatestVer;
    TForm2 Form2{MainWindow};
    TVersionCheck Check{Form2, MainWindow, LatestVer, Settings.path()};
};

// The text of the std::runtime_error the call throws, or an empty text.
QString ErrorOf(const std::function<void()>& call);

extern const QString User;
extern const QString Password;
