// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes the program shows, behind one seam: tests set a hook that
// records each box instead of showing it.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;

namespace MessageBoxes {

enum class Kind {
    ErrorReport,  // an error that ended a handler: application title, error icon, OK
    IcmpError,    // the echo component cannot work: "ICMP ERROR", OK and Cancel
    ErrorDialog,  // the program's own message: "Error", one OK button
    Information,  // no fault, something to know: application title, information icon, OK
};

struct Shown {
    Kind kind;
    QString title;
    QString text;
};

using Hook = std::function<void(const Shown&)>;
void setHook(Hook hook);

void setApplicationTitle(const QString& title);
QString applicationTitle();
// The program's main window: a box shown while it is on screen belongs to it.
void setOwner(QWidget* window);

// A full stop is added when the text's last character comes after "." in the
// character set, so a text ending in ")" or "." gets none.
QString withFullStop(const QString& text);

// None of these waits for the click, so timers, the tray and the window go
// on while a box is open. The report of what the user just did is always
// shown: it tells why the action did not happen.
void showErrorReport(const QString& text);
// The report of a step nobody asked for (a timer's), or of a refusal the
// user meets again and again: not shown again while a box with the same text
// is still open.
void showBackgroundReport(const QString& text);
void showErrorDialog(const QString& text);
void showInformation(const QString& text);
// A report of the program's last steps: it ends once the report is read
// (waitForLastReports), not at once.
void showLastReport(const QString& text);
// The one box that waits: the program ends after it.
void showIcmpError(const QString& text);

// Runs the event loop until every box shown is closed or the program is
// asked to quit; for a program about to end, so its last messages are read.
void waitForOpenBoxes();
// The same for the boxes of showLastReport only.
void waitForLastReports();

}

// Runs one event handler the way the toolkit dispatches it: an error it lets
// through ends it there and is shown by the standard report.
template <class F>
bool reportErrors(F&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        MessageBoxes::showErrorReport(QString::fromStdString(e.what()));
        return false;
    }
}
