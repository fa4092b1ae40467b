// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryMonth.h"

#include <QDir>

namespace {

constexpr qint64 MsPerDay = 86'400'000;
constexpr QLatin1StringView Suffix(".history");

qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar, by
// whole 400-year eras from 1 March, so no table and no time zone is needed.
qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = floorDiv(year, 400);
    const qint64 yearOfEra = year - era * 400;
    const int monthFromMarch = month > 2 ? month - 3 : month + 9;
    const qint64 dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

}

int HistoryMonth::ofMs(qint64 ms)
{
    const qint64 days = floorDiv(ms, MsPerDay) + 719'468;
    const qint64 era = floorDiv(days, 146'097);
    const qint64 dayOfEra = days - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const qint64 month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return int(year * 12 + month - 1);
}

qint64 HistoryMonth::startMs(int month) { return daysFromCivil(month / 12, month % 12 + 1, 1) * MsPerDay; }

QString HistoryMonth::fileName(int month)
{
    const int year = month / 12;
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month % 12 + 1, 2, 10, QLatin1Char('0'))
        + Suffix;
}

int HistoryMonth::fromFileName(const QString& name)
{
    // "YYYY-MM.history" exactly: copies and kept-aside files are not months.
    if (name.size() != 7 + Suffix.size() || !name.endsWith(Suffix) || name.at(4) != u'-')
        return -1;
    int digits[6];
    const int at[6] = {0, 1, 2, 3, 5, 6};
    for (int i = 0; i < 6; ++i) {
        const QChar c = name.at(at[i]);
        if (c < u'0' || c > u'9')
            return -1;
        digits[i] = c.unicode() - u'0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    if (month < 1 || month > 12)
        return -1;
    return year * 12 + month - 1;
}

std::vector<int> HistoryMonth::monthsIn(const QString& folder)
{
    // No name filter: its wildcard is a regular expression, whose library
    // and compiled code would stay with the program for good.
    std::vector<int> months;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (const int month = fromFileName(name); month >= 0)
            months.push_back(month);
    return months;
}
