// SPDX-License-Identifier: GPL-3.0-or-later
// The line each echo leaves in the status window and the log.
#pragma once

#include <QString>
#include <QStringList>

#include <ctime>
#include <functional>

namespace StatusLine {

enum class Outcome { Sent, CantResolve, NoResponse };

// The clock the lines are stamped with; tests set a fixed one.
using Clock = std::function<std::time_t()>;
void setClock(Clock clock);
std::time_t now();

// "[" date " - " time outcome host ")", date and time in the locale's
// representations (LC_TIME).
QString format(Outcome outcome, const QString& host, std::time_t when);

// The four lines that open the status window and a new log file.
QStringList statusHeader();
// Separator written at shutdown; also the header's last line.
QString rule();

inline const QString Disabling = QStringLiteral("10 errors. Disabling");
inline const QString Quiting = QStringLiteral("10 errors. Quiting");

}
