// The latest-version check: fetches keepwire.ver from the update server
// behind the progress dialog, and at the next poll tick shows its first line.
//
//   check()              the Check button and the tray menu item
//   completeIfFetched()  every tick of the main window's 100 ms poll timer
//
// Failures are thrown as std::runtime_error for the caller's error report;
// the dialog then stays open with its last status, the field keeps its text.
#pragma once

#include "core/update/FtpClient.h"

#include <QString>

class VersionView;

class VersionFetcher {
public:
    // settingsDir holds update.conf; the local copy goes to the current
    // directory. The view must outlive the fetcher.
    VersionFetcher(VersionView& view, const QString& settingsDir);

    static const QString RemoteFile;  // "keepwire.ver", relative to the account's directory
    static const QString LocalFile;   // "keepwire.ver" in the current directory

    // Logs in, fetches the file and writes the local copy, then marks the
    // version fetched. Refused with "Protocol busy" while an earlier check
    // still waits for its transfer.
    void check();
    // When a fetched file waits: logs out, shows its first line, deletes it
    // and closes the dialog.
    void completeIfFetched();
    // The program is ending: a transfer still running is dropped, and its
    // check ends quietly with nothing written.
    void abort();

    bool versionFetched() const { return m_versionFetched; }
    FtpClient& ftpClient() { return m_ftp; }

private:
    VersionView& m_view;
    QString m_settingsDir;
    FtpClient m_ftp;
    bool m_versionFetched = false;
};
