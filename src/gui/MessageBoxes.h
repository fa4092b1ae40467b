// The message boxes the program shows, behind one seam: tests set a hook that
// records each box instead of showing it.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace MessageBoxes {

enum class Kind {
    ErrorReport,  // an error that ended a handler: application title, error icon, OK
    IcmpError,    // the echo component cannot work: "ICMP ERROR", OK and Cancel
    ErrorDialog,  // the program's own message: "Error", one OK button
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

// A full stop is added when the text's last character comes after "." in the
// character set, so a text ending in ")" or "." gets none.
QString withFullStop(const QString& text);

void showErrorReport(const QString& text);
void showIcmpError(const QString& text);
void showErrorDialog(const QString& text);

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
