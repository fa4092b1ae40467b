// The message boxes the program shows, behind one seam: tests set a hook that
// records each box instead of showing it.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace Dialogs {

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
void SetHook(Hook hook);

void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// A full stop is added when the text's last character comes after "." in the
// character set, so a text ending in ")" or "." gets none.
QString WithFullStop(const QString& text);

void ShowErrorReport(const QString& text);
void ShowIcmpError(const QString& text);
void ShowErrorDialog(const QString& text);

}

// Runs one event handler the way the toolkit dispatches it: an error it lets
// through ends it there and is shown by the standard report.
template <class F>
bool Guarded(F&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        Dialogs::ShowErrorReport(QString::fromStdString(e.what()));
        return false;
    }
}
