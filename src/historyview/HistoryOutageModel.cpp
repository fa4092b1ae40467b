// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyview/HistoryOutageModel.h"

#include "historyview/HistoryText.h"

#include <QCoreApplication>

#include <algorithm>

void HistoryOutageModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_rows.shrink_to_fit();
    endResetModel();
}

int HistoryOutageModel::rowStartingAt(qint64 start) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [start](const Row& r) { return r.start == start; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int HistoryOutageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int HistoryOutageModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant HistoryOutageModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const Row& r = row(index.row());
    switch (index.column()) {
    case Start:
        return HistoryText::when(r.start);
    case End:
        return HistoryText::when(r.end);
    case Duration:
        return HistoryText::duration(r.end - r.start);
    case Hosts:
        return r.hosts;
    default:
        return {};
    }
}

QVariant HistoryOutageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Start:
        return QCoreApplication::translate("HistoryWindow", "Start");
    case End:
        return QCoreApplication::translate("HistoryWindow", "End");
    case Duration:
        return QCoreApplication::translate("HistoryWindow", "Duration");
    case Hosts:
        return QCoreApplication::translate("HistoryWindow", "Hosts");
    default:
        return {};
    }
}
