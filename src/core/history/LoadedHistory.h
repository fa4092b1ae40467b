// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the history a view has at hand: the range it shows and half
// of it again each side, so that scrolling reads no file until it leaves
// that. Up to a day, and longer ranges of few echoes (a week of one a
// minute), keep their echoes; others keep them only summed up, and when the
// view moves on read just the part they lack, so that scrolling through a
// year reads each month about once.
#pragma once

#include "core/history/HistoryData.h"
#include "core/history/HistorySummary.h"

#include <QStringList>

#include <optional>

class LoadedHistory {
public:
    explicit LoadedHistory(QString folder) : m_folder(std::move(folder)) {}

    // The view [from, to) at hand for host (by name; none: all hosts), read
    // as far as now. Whether anything was read, and what could not be that
    // an earlier read had not met.
    struct Read {
        bool read = false;
        QStringList newFaults;
    };
    Read show(qint64 from, qint64 to, qint64 now, const std::optional<QString>& host);

    // Its echoes, or with a summary none; the spans and hosts of all of it.
    const HistoryData& data() const { return m_data; }
    const HistorySummary& summary() const { return m_summary; }
    // When the last read took place: what came after is not at hand.
    qint64 readAt() const { return m_readAt; }
    // [from, to) of it as if only that had been loaded, echoes and outages
    // whole, for statistics and export.
    HistoryData part(qint64 from, qint64 to) const;
    void clear();

private:
    HistoryData read(qint64 from, qint64 to) const;
    bool extend(qint64 from, qint64 to);

    const QString m_folder;
    HistoryData m_data;  // its echoes and outages only when there is no m_summary
    HistorySummary m_summary;
    std::optional<QString> m_host;  // the summary's
    qint64 m_readAt = 0;
};
