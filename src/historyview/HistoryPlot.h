// SPDX-License-Identifier: GPL-3.0-or-later
// The History window's plot, drawn by hand one column a pixel: the min-max
// band of round-trip times, the median as a line, the share of lost echoes
// in red from the top, outages shaded and no data grey. It shows what it is
// given and asks the window to scroll or zoom; a cursor, moved by the
// pointer or the arrow keys, gives the readout of its column.
#pragma once

#include "core/history/HistoryColumns.h"
#include "core/history/HistorySummary.h"

#include <QWidget>

#include <vector>

class HistoryPlot : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPlot(QWidget* parent = nullptr);

    // data and summary stay the window's and outlive the view; [from, to)
    // lies in data. host: an index into data's hosts, or
    // HistoryStats::AllHosts. The columns come from the summary if there is
    // one.
    void setView(const HistoryData& data, const HistorySummary& summary, qint64 from, qint64 to, int host);
    // The scale's top: the 99th percentile of the columns' highest round
    // trips, or the highest of all.
    void setFullScale(bool full);
    // An outage picked from the list; an empty span picks none.
    void selectSpan(qint64 start, qint64 end);

    QSize sizeHint() const override { return {720, 260}; }

signals:
    // Later by seconds (back in time when negative).
    void scrollRequested(qint64 seconds);
    // steps > 0 zooms in, keeping the instant `around` in place.
    void zoomRequested(int steps, qint64 around);
    void oldestRequested();
    void newestRequested();
    void readoutChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect plotArea() const;
    void remakeColumns();
    void setCursorColumn(int column);
    void tellReadout();
    qint64 timeAt(int column) const;
    int yFor(double us, const QRect& area) const;
    QString echoReadout(qint64 from, qint64 to) const;

    const HistoryData* m_data = nullptr;
    const HistorySummary* m_summary = nullptr;
    qint64 m_from = 0;
    qint64 m_to = 0;
    int m_host = -1;
    bool m_fullScale = false;
    std::vector<HistoryColumns::Column> m_columns;
    double m_topUs = 1000;
    qint64 m_selectedStart = 0;
    qint64 m_selectedEnd = 0;
    int m_cursor = -1;
    int m_dragX = -1;
    qint64 m_dragSeconds = 0;  // scrolled by the drag so far
};
