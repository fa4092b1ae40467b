// SPDX-License-Identifier: GPL-3.0-or-later
// The latest-version check: fetches keepwire.ver from the update server
// behind the progress dialog, and at the next poll tick shows its first line.
//
//   check()              the Check button and the tray menu item
//   completeIfFetched()  every tick of the main window's 100 ms poll timer
//
// Both return at once; the check goes on from the event loop and tells its
// view how it ends. A whole check, from check() to that end, takes at most
// its deadline (60 s) whatever the server does.
#pragma once

#include "core/update/VersionCheck.h"
#include "update/FtpClient.h"

#include <QString>
#include <QTimer>

#include <chrono>

class VersionView;

class VersionFetcher final : public VersionCheck {
public:
    // settingsDir holds update.conf; the local copy goes to the user's cache
    // folder. The view must outlive the fetcher.
    VersionFetcher(VersionView& view, const QString& settingsDir);

    static const QString RemoteFile;  // "keepwire.ver", relative to the account's directory
    static const QString LocalFile;   // "keepwire.ver" in $XDG_CACHE_HOME/keepwire (~/.cache/keepwire)
    static constexpr std::chrono::milliseconds Deadline{60000};

    // Reads update.conf and starts the check: logs in, fetches the file and
    // writes the local copy (making the cache folder, for the user alone,
    // when missing), then marks the version fetched. Throws, with
    // the dialog untouched, when update.conf will not do, and "Protocol
    // busy" while an earlier check has not ended.
    void check() override;
    // When a fetched file waits: logs out, shows its first line, deletes it
    // and closes the dialog.
    void completeIfFetched() override;
    // The program is ending: a check under way is dropped and closes its
    // dialog, and its local copy is removed.
    void abort() override;

    bool checking() const override { return m_stage != Stage::Idle; }
    bool versionFetched() const { return m_stage == Stage::Fetched; }
    FtpClient& ftpClient() { return m_ftp; }
    // For tests, so a hostile server's case does not take a minute.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline.setInterval(deadline); }

private:
    enum class Stage { Idle, Fetching, Fetched, LoggingOut };

    void fileFetched();
    void loggedOut();
    void end(QString error);

    VersionView& m_view;
    QString m_settingsDir;
    FtpClient m_ftp;
    QTimer m_deadline;
    Stage m_stage = Stage::Idle;
    QString m_localCopy;  // the copy this check wrote, until it ends
};
