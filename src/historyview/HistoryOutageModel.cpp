// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyview/HistoryOutageModel.h"

#include "historyview/HistoryText.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <map>

void HistoryOutageModel::setOutages(const std::vector<HistoryData::Outage>& outages, const QStringList& names, int host)
{
    beginResetModel();
    m_rows.clear();
    m_hostTexts.clear();
    std::map<std::vector<quint16>, quint32> textOf;
    for (const HistoryData::Outage& o : outages) {
        if (host >= 0 && (o.hosts.empty() || o.hosts.front() != quint16(host)))
            continue;
        const auto [text, added] = textOf.try_emplace(o.hosts, quint32(m_hostTexts.size()));
        if (added) {
            QStringList hosts;
            for (const quint16 h : o.hosts)
                hosts << (h < names.size() ? names[h] : QString());
            m_hostTexts.append(hosts.join(QStringLiteral(", ")));
        }
        const qint64 seconds = std::min<qint64>(o.duration(), std::numeric_limits<quint32>::max());
        m_rows.push_back({o.start, quint32(seconds), text->second});
    }
    m_rows.shrink_to_fit();
    endResetModel();
}

int HistoryOutageModel::rowStartingAt(qint64 start) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [start](const Row& r) { return r.start == start; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int HistoryOutageModel::longestRow() const
{
    const auto longest = std::max_element(m_rows.begin(), m_rows.end(),
                                          [](const Row& a, const Row& b) { return a.seconds < b.seconds; });
    return longest == m_rows.end() ? -1 : static_cast<int>(longest - m_rows.begin());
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
        return HistoryText::when(r.end());
    case Duration:
        return HistoryText::duration(r.seconds);
    case Hosts:
        return m_hostTexts[r.hosts];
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
