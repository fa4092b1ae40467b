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
    // The dialog closes, which enables the main window again.
    virtual void closeCheck() = 0;
};
