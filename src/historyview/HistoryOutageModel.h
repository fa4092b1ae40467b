// SPDX-License-Identifier: GPL-3.0-or-later
// The outages of the range shown, as the outage list's rows: kept as their
// times and hosts, the texts made when a row is drawn, so a year of
// outages costs some bytes a row rather than a widget item each.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class HistoryOutageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Start, End, Duration, Hosts, ColumnCount };
    struct Row {
        qint64 start = 0;
        qint64 end = 0;
        QString hosts;  // shared between rows of the same hosts
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<Row> rows);
    const Row& row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    // The row of the outage that starts then, or -1.
    int rowStartingAt(qint64 start) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Row> m_rows;
};
