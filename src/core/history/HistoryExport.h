// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded range as text to hand on: its echoes or its outages (for all
// hosts together), as CSV (RFC 4180: a header line, CR LF after each line)
// or as JSON (UTF-8, one echo or outage a line). Times are ISO 8601 in the
// local time zone, with its offset from UTC: 2027-01-05T14:02:00+01:00.
//
// Echo columns: time, host, round-trip time in milliseconds to the µs (empty,
// or null in JSON, when unanswered), result (replied, no reply, unresolved,
// error). Outage columns: start, end, duration in seconds, the hosts that
// failed (in CSV separated by spaces).
#pragma once

#include "core/history/HistoryData.h"

#include <QByteArray>

namespace HistoryExport {

QByteArray echoesCsv(const HistoryData& data);
QByteArray echoesJson(const HistoryData& data);
QByteArray outagesCsv(const HistoryData& data);
QByteArray outagesJson(const HistoryData& data);

}
