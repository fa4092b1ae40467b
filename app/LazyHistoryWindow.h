// SPDX-License-Identifier: GPL-3.0-or-later
// The History window, loaded from its module (keepwire-history.so, beside
// the version check's) at the first open: most runs never open it, and a
// program that does not pays nothing for it. Closed, the window is deleted
// with what it loaded; the module stays for the next open.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class LazyHistoryWindow {
public:
    LazyHistoryWindow(QString historyFolder, QString settingsDir);

    // Shows the window, made first if it is not open, in front of the rest.
    // Throws UserError when the module cannot be loaded.
    void show();

    // Where the module is looked for.
    static QString modulePath();

private:
    QString m_historyFolder;
    QString m_settingsDir;
    QPointer<QWidget> m_window;
};
