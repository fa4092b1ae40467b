// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyview/HistoryPlot.h"

#include "gui/Colours.h"
#include "historyview/HistoryText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 4;
// A wheel notch or an arrow past the edge scrolls this share of the view.
constexpr int NotchesPerView = 10;

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// colour at alpha over base, as one opaque colour: Qt parts every translucent
// fill among its threads, which for a one-pixel column costs more than the
// drawing.
QColor over(const QColor& colour, int alpha, const QColor& base)
{
    const auto mix = [alpha](int top, int below) { return (top * alpha + below * (255 - alpha) + 127) / 255; };
    return QColor(mix(colour.red(), base.red()), mix(colour.green(), base.green()), mix(colour.blue(), base.blue()));
}

}

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(240, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HistoryPlot::setView(const HistoryData& data, const HistorySummary& summary, qint64 from, qint64 to, int host)
{
    m_data = &data;
    m_summary = &summary;
    m_from = from;
    m_to = to;
    m_host = host;
    remakeColumns();
}

void HistoryPlot::setFullScale(bool full)
{
    m_fullScale = full;
    remakeColumns();
}

void HistoryPlot::selectSpan(qint64 start, qint64 end)
{
    m_selectedStart = start;
    m_selectedEnd = end;
    update();
}

QRect HistoryPlot::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(QStringLiteral("0000 ms")) + 2 * Margin;
    return QRect(left, Margin, std::max(1, width() - left - Margin),
                 std::max(1, height() - metrics.height() - 3 * Margin));
}

void HistoryPlot::remakeColumns()
{
    m_columns.clear();
    if (m_data && m_summary->summed())
        m_columns = m_summary->columns(*m_data, m_from, m_to, plotArea().width());
    else if (m_data)
        m_columns = HistoryColumns::columns(*m_data, m_from, m_to, plotArea().width(), m_host);
    std::vector<quint32> highest;
    highest.reserve(m_columns.size());
    for (const HistoryColumns::Column& c : m_columns)
        if (c.echoes > c.lost)
            highest.push_back(c.maxUs);
    m_topUs = 1000;
    if (!highest.empty()) {
        auto top = highest.end() - 1;
        if (!m_fullScale)
            top = highest.begin() + std::ptrdiff_t(std::floor(0.99 * double(highest.size() - 1)));
        std::nth_element(highest.begin(), top, highest.end());
        m_topUs = std::max(1000.0, double(*top) * 1.1);
    }
    if (m_cursor >= int(m_columns.size()))
        m_cursor = int(m_columns.size()) - 1;
    tellReadout();
    update();
}

qint64 HistoryPlot::timeAt(int column) const
{
    const int count = std::max<int>(1, int(m_columns.size()));
    return m_from + (m_to - m_from) * column / count;
}

int HistoryPlot::yFor(double us, const QRect& area) const
{
    const double share = std::min(1.0, us / m_topUs);
    return area.bottom() - int(std::lround(share * (area.height() - 1)));
}

void HistoryPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor base = pal.color(QPalette::Base);
    const QColor text = pal.color(QPalette::Text);
    p.fillRect(rect(), pal.color(QPalette::Window));
    const QRect area = plotArea();
    p.fillRect(area, base);

    // Lines and marks are held to the contrast of the status window's texts.
    // The band and the outages lie on the base, so they are mixed with it.
    const QColor line = Colours::readable(QColor(0, 0, 160), base, text);
    const QColor lost = Colours::readable(QColor(220, 0, 0), base, text);
    const QColor grey = withAlpha(pal.color(QPalette::Mid), 150);
    const QColor band = over(line, 90, base);
    const QColor outage = over(lost, 40, base);

    const int count = int(m_columns.size());
    // What ran under each column: no data, pinging off; a run of alike
    // columns in one fill, as each fill has a cost of its own.
    for (int i = 0; i < count;) {
        const HistoryColumns::Coverage coverage = m_columns[size_t(i)].coverage;
        int end = i + 1;
        while (end < count && m_columns[size_t(end)].coverage == coverage)
            ++end;
        const QRect run(area.left() + i, area.top(), end - i, area.height());
        if (coverage == HistoryColumns::Coverage::NoData)
            p.fillRect(run, grey);
        else if (coverage == HistoryColumns::Coverage::PingingOff)
            p.fillRect(run, QBrush(grey, Qt::Dense5Pattern));
        i = end;
    }
    const double perColumn = count > 0 ? double(m_to - m_from) / count : 1.0;
    auto columnOf = [&](qint64 t) { return int(std::floor(double(t - m_from) / perColumn)); };
    auto shade = [&](qint64 start, qint64 end, const QColor& colour) {
        const int first = std::max(0, columnOf(start));
        const int last = std::min(count - 1, columnOf(end - 1));
        if (first <= last)
            p.fillRect(area.left() + first, area.top(), last - first + 1, area.height(), colour);
    };
    if (m_data) {
        // Columns first, then runs of them: a year has thousands of outages.
        std::vector<bool> down(size_t(count), false);
        const auto mark = [&](qint64 start, qint64 end) {
            if (end > m_from && start < m_to)
                for (int i = std::max(0, columnOf(start)); i <= std::min(count - 1, columnOf(end - 1)); ++i)
                    down[size_t(i)] = true;
        };
        if (m_summary->summed()) {
            for (const HistorySummary::Outage& o : m_summary->outages())
                mark(o.start, o.end);
        } else {
            for (const HistoryData::Outage& o : m_host < 0 ? m_data->outages : m_data->hostOutages)
                if (m_host < 0 || (!o.hosts.empty() && o.hosts.front() == quint16(m_host)))
                    mark(o.start, o.end);
        }
        for (int i = 0; i < count;) {
            int end = i;
            while (end < count && down[size_t(end)])
                ++end;
            if (end > i)
                p.fillRect(area.left() + i, area.top(), end - i, area.height(), outage);
            i = end + 1;
        }
    }
    if (m_selectedEnd > m_selectedStart)
        shade(m_selectedStart, m_selectedEnd, withAlpha(pal.color(QPalette::Highlight), 90));

    QPainterPath median;
    bool drawing = false;
    for (int i = 0; i < count; ++i) {
        const HistoryColumns::Column& c = m_columns[size_t(i)];
        const int x = area.left() + i;
        if (c.echoes > c.lost) {
            const int top = yFor(c.maxUs, area);
            p.fillRect(x, top, 1, yFor(c.minUs, area) - top + 1, band);
            const QPointF point(x + 0.5, yFor(c.medianUs, area) + 0.5);
            drawing ? median.lineTo(point) : median.moveTo(point);
            drawing = true;
        } else {
            drawing = false;
        }
        if (c.lost > 0) {
            const int height = int(std::lround(double(area.height()) * c.lost / c.echoes));
            p.fillRect(x, area.top(), 1, std::max(1, height), lost);
        }
    }
    // One pixel wide: a wider line goes through the stroker, which costs
    // more than all the rest of the plot.
    p.setPen(QPen(line, 1));
    p.drawPath(median);

    // The scale: its top and half of it, and the view's two ends.
    p.setPen(pal.color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    for (const double share : {1.0, 0.5}) {
        const int y = yFor(m_topUs * share, area);
        p.drawText(QRect(0, y - metrics.height() / 2, area.left() - Margin, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, HistoryText::milliseconds(m_topUs * share));
        p.fillRect(area.left(), y, area.width(), 1, withAlpha(text, 40));
    }
    const QRect times(area.left(), area.bottom() + Margin, area.width(), metrics.height());
    p.drawText(times, Qt::AlignLeft, HistoryText::when(m_from));
    p.drawText(times, Qt::AlignRight, HistoryText::when(m_to));
    if (m_cursor >= 0 && m_cursor < count) {
        p.fillRect(area.left() + m_cursor, area.top(), 1, area.height(), text);
    }
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(area.adjusted(0, 0, -1, -1));
    }
}

void HistoryPlot::resizeEvent(QResizeEvent*) { remakeColumns(); }

void HistoryPlot::setCursorColumn(int column)
{
    const int clamped = std::clamp(column, -1, int(m_columns.size()) - 1);
    if (clamped == m_cursor)
        return;
    m_cursor = clamped;
    tellReadout();
    update();
}

QString HistoryPlot::echoReadout(qint64 from, qint64 to) const
{
    // The echo nearest the column's middle, of the host shown.
    const qint64 middle = (from + to) / 2;
    const HistoryData::Echo* nearest = nullptr;
    for (const HistoryData::Echo& e : m_data->echoes) {
        if (e.time < from || e.time >= to || (m_host >= 0 && e.host != m_host))
            continue;
        if (!nearest || std::abs(qint64(e.time) - middle) < std::abs(qint64(nearest->time) - middle))
            nearest = &e;
    }
    if (!nearest)
        return QString();
    const QString host = nearest->host < m_data->hosts.size() ? m_data->hosts[nearest->host] : QString();
    return QStringLiteral("%1  %2  %3")
        .arg(HistoryText::when(nearest->time), host,
             nearest->replied() ? HistoryText::milliseconds(nearest->roundTripUs)
                                : HistoryText::outcome(nearest->outcome));
}

void HistoryPlot::tellReadout()
{
    if (m_cursor < 0 || m_cursor >= int(m_columns.size()) || !m_data) {
        emit readoutChanged(QString());
        return;
    }
    const HistoryColumns::Column& c = m_columns[size_t(m_cursor)];
    const qint64 from = timeAt(m_cursor);
    const qint64 to = std::max(from + 1, timeAt(m_cursor + 1));
    QString text = echoReadout(from, to);
    // A summed-up range keeps no echoes: the column's own time stands in.
    if (text.isEmpty())
        text = HistoryText::when(from);
    if (c.echoes == 0) {
        const bool off = c.coverage == HistoryColumns::Coverage::PingingOff;
        text = QStringLiteral("%1  %2").arg(HistoryText::when(from), off ? tr("pinging off") : tr("no data"));
    } else {
        text += tr("  |  column: %1 echoes, %2 lost").arg(c.echoes).arg(c.lost);
        if (c.echoes > c.lost)
            text += tr(", min %1, median %2, max %3")
                        .arg(HistoryText::milliseconds(c.minUs), HistoryText::milliseconds(c.medianUs),
                             HistoryText::milliseconds(c.maxUs));
    }
    emit readoutChanged(text);
}

void HistoryPlot::keyPressEvent(QKeyEvent* event)
{
    const qint64 span = m_to - m_from;
    const int count = int(m_columns.size());
    const qint64 perColumn = count > 0 ? std::max<qint64>(1, span / count) : 1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        const int next = (m_cursor < 0 ? count / 2 : m_cursor) + step;
        // Past an edge the view follows the cursor.
        if (next < 0 || next >= count)
            emit scrollRequested(step * std::max(perColumn, span / NotchesPerView));
        else
            setCursorColumn(next);
        break;
    }
    case Qt::Key_PageUp:
        emit scrollRequested(-span);
        break;
    case Qt::Key_PageDown:
        emit scrollRequested(span);
        break;
    case Qt::Key_Home:
        emit oldestRequested();
        break;
    case Qt::Key_End:
        emit newestRequested();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus: {
        const int steps = event->key() == Qt::Key_Minus ? -1 : 1;
        emit zoomRequested(steps, m_cursor >= 0 ? timeAt(m_cursor) : m_from + span / 2);
        break;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

void HistoryPlot::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        const int column = int(event->position().x()) - plotArea().left();
        emit zoomRequested(notches, timeAt(std::clamp(column, 0, std::max(0, int(m_columns.size()) - 1))));
    } else {
        // Wheel up goes back in time, as up in a list goes to older lines.
        emit scrollRequested(-notches * (m_to - m_from) / NotchesPerView);
    }
    event->accept();
}

void HistoryPlot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragX = int(event->position().x());
    m_dragSeconds = 0;
}

void HistoryPlot::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (m_dragX >= 0 && !m_columns.empty()) {
        // Dragged right shows what came before, as a map does.
        const qint64 wanted = -qint64(x - m_dragX) * (m_to - m_from) / qint64(m_columns.size());
        if (wanted != m_dragSeconds) {
            const qint64 step = wanted - m_dragSeconds;
            m_dragSeconds = wanted;
            emit scrollRequested(step);
        }
    }
    setCursorColumn(x - plotArea().left());
}

void HistoryPlot::mouseReleaseEvent(QMouseEvent*) { m_dragX = -1; }

void HistoryPlot::leaveEvent(QEvent*)
{
    if (m_dragX < 0 && !hasFocus())
        setCursorColumn(-1);
}
