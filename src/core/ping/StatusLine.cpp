// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/StatusLine.h"

namespace {
StatusLine::Clock& lineClock()
{
    static StatusLine::Clock c;
    return c;
}

QString formatTime(const char* format, std::time_t when)
{
    std::tm parts{};
    // localtime_r fills the caller's own struct, so no static buffer is shared between threads.
    localtime_r(&when, &parts);
    char buffer[128];
    // A result that does not fit gives 0, and so an empty text; otherwise n leaves out the closing
    // null.
    const size_t n = std::strftime(buffer, sizeof buffer, format, &parts);
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n));
}
}

void StatusLine::setClock(Clock c) { lineClock() = std::move(c); }

std::time_t StatusLine::now() { return lineClock() ? lineClock()() : std::time(nullptr); }

QString StatusLine::format(Outcome outcome, const QString& host, std::time_t when)
{
    // Indexed by Outcome's numeric value, so the order here must match the enum's.
    static const QString texts[] = {
        QStringLiteral("] Sent to host. ("),
        QStringLiteral("] Can't resolve. ("),
        QStringLiteral("] No response. ("),
    };
    // Date and time come from the same instant, so they cannot disagree around midnight. A failure
    // reads "[date - time] No response. (dns.google)".
    return QLatin1Char('[') + formatTime("%x", when) + QStringLiteral(" - ") + formatTime("%X", when)
        + texts[static_cast<int>(outcome)] + host + QLatin1Char(')');
}

QString StatusLine::rule() { return QString(59, QLatin1Char('-')); }

QStringList StatusLine::statusHeader()
{
    return {
        QStringLiteral("Keepwire"),
        QStringLiteral("Copyright (C) 2026 the Keepwire developers"),
        QStringLiteral("Free software; see the About page for the licence."),
        rule(),
    };
}
