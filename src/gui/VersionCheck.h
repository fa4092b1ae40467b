// The latest-version check: fetches keepwire.ver from the update server
// behind the progress dialog, and at the next poll tick shows its first line.
//
//   Check_btnClick()     the Check button and the tray menu item
//   CompleteIfFetched()  every tick of the main window's 100 ms poll timer
//
// Failures are thrown as std::runtime_error for the caller's error report;
// the dialog then stays open with its last status, LatestVer keeps its text.
#pragma once

#include "core/update/FtpClient.h"

#include <QString>

class QLineEdit;
class QWidget;
class TForm2;

class TVersionCheck {
public:
    // settingsDir holds update.conf; the local copy goes to the current
    // directory. All four must outlive the check.
    TVersionCheck(TForm2& form2, QWidget& mainWindow, QLineEdit& latestVer, const QString& settingsDir);

    static const QString RemoteFile;  // "keepwire.ver", relative to the account's directory
    static const QString LocalFile;   // "keepwire.ver" in the current directory

    // Logs in, fetches the file and writes the local copy, then sets
    // VersionFetched. Refused with "Protocol busy" while an earlier check
    // still waits for its transfer.
    void Check_btnClick();
    // When a fetched file waits: logs out, shows its first line, deletes it
    // and closes the dialog.
    void CompleteIfFetched();
    // The program is ending: a transfer still running is dropped, and its
    // check ends quietly with nothing written.
    void Abort();

    bool VersionFetched = false;
    TFtpClient UpdateFtp;

private:
    TForm2& Form2;
    QWidget& MainWindow;
    QLineEdit& LatestVer;
    QString SettingsDir;
};
