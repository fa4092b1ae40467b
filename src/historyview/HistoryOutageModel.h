// SPDX-License-Identifier: GPL-3.0-or-later
// The outages of the range shown, as the outage list's rows: kept as their
// times and hosts, the texts made when a row is drawn, so a year of
// outages costs 16 bytes a row rather than a widget item each.
#pragma once

#include "core/history/HistoryData.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class HistoryOutageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Start, End, Duration, Hosts, ColumnCount };
    struct Row {
        qint64 start = 0;
        quint32 seconds = 0;
        quint32 hosts = 0;  // the text of its hosts, shared by the rows of the same hosts

        qint64 end() const { return start + seconds; }
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Those of host, an index into names, or of every host with
    // HistoryStats::AllHosts.
    void setOutages(const std::vector<HistoryData::Outage>& outages, const QStringList& names, int host);
    const Row& row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    // The row of the outage that starts then, or -1.
    int rowStartingAt(qint64 start) const;
    // The first of the longest, or -1 when there is none.
    int longestRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Row> m_rows;
    QStringList m_hostTexts;
};
