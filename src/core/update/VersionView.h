// SPDX-License-Identifier: GPL-3.0-or-later
// What the latest-version check shows of itself. The main window implements
// it with the progress dialog and its "Latest Version:" field; the check
// itself knows no widgets.
#pragma once

#include <QString>

class VersionView {
public:
    virtual ~VersionView() = default;
    // A check begins: the progress dialog shows this status and the main
    // window is disabled while it does.
    virtual void showCheckStarted(const QString& status) = 0;
    // A later status in the dialog.
    virtual void showCheckStatus(const QString& status) = 0;
    // The "Latest Version:" field: called with an empty text to clear it,
    // then with the text to set.
    virtual void showLatestVersion(const QString& text) = 0;
    // Every check ends in one of these two. The dialog closes, which enables
    // the main window again; after a failure, the error is reported as that
    // of the click that started the check.
    virtual void closeCheck() = 0;
    virtual void showCheckFailed(const QString& error) = 0;
};
