// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/StatusWindow.h"

#include "gui/Colours.h"
#include "gui/LineScrollBar.h"
#include "gui/StatusWindowAccessible.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Room around the text, as a text field leaves it.
constexpr int Margin = 4;

// One line laid out as it is painted, for positions within it.
void layOut(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setPosition(QPointF(0, 0));
    layout.endLayout();
}

int widthOf(const QString& line, const QFont& font)
{
    QTextLayout layout(line, font);
    layOut(layout);
    return static_cast<int>(std::ceil(layout.lineAt(0).naturalTextWidth()));
}

// The digit that takes the most room: with it in every varying place, a
// shape is as wide as the widest of its lines.
QChar widestDigit(const QFont& font)
{
    const QFontMetricsF metrics(font);
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest))
            widest = QChar(d);
    return widest;
}

}

StatusWindow::StatusWindow(QWidget* parent) : QAbstractScrollArea(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(StatusWindowAccessible::create);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setVerticalScrollBar(new LineScrollBar);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setToolTip(tr("Status Window"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    keepSelectionVisible();
    updateMetrics();
}

void StatusWindow::keepSelectionVisible()
{
    // The selection stays visible when another control has the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void StatusWindow::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        keepSelectionVisible();
        recolourLines();
    } else if (event->type() == QEvent::FontChange) {
        updateMetrics();
    }
}

void StatusWindow::recolourLines()
{
    const QColor base = palette().color(QPalette::Active, QPalette::Base);
    const QColor text = palette().color(QPalette::Active, QPalette::Text);
    for (Style& s : m_styles)
        s.shown = Colours::readable(s.meant, base, text);
    viewport()->update();
}

void StatusWindow::updateMetrics()
{
    m_boldFont = font();
    m_boldFont.setWeight(QFont::Bold);
    // Measured when first needed: measuring loads the fonts, which a
    // window never shown does without.
    m_lineHeight = 0;
    forgetWidths();
    updateScrollRange();
    viewport()->update();
}

void StatusWindow::noteShapeOfNewest()
{
    const int index = lineCount() - 1;
    const quint32 shape = m_log.shape(index);
    // Shapes are numbered as they come: a new one is the next.
    if (shape >= m_shapesSeen.size())
        m_shapesSeen.resize(shape + 1);
    const Emphasis emphasis = styleOf(index).emphasis;
    bool& seen = m_shapesSeen[shape][static_cast<size_t>(emphasis)];
    if (!seen) {
        seen = true;
        m_unmeasured.emplace_back(shape, emphasis);
    }
}

bool StatusWindow::measureNewShapes()
{
    if (m_unmeasured.empty())
        return false;
    const int was = m_widest;
    const QChar plainDigit = widestDigit(font()), strongDigit = widestDigit(m_boldFont);
    for (const auto& [shape, emphasis] : m_unmeasured) {
        const bool strong = emphasis == Emphasis::Strong;
        m_widest = std::max(
            m_widest, widthOf(m_log.shapeLine(shape, strong ? strongDigit : plainDigit), strong ? m_boldFont : font()));
    }
    m_unmeasured.clear();
    return m_widest != was;
}

void StatusWindow::forgetWidths()
{
    m_unmeasured.clear();
    m_widest = 0;
    for (size_t shape = 0; shape < m_shapesSeen.size(); ++shape)
        for (Emphasis emphasis : {Emphasis::Plain, Emphasis::Strong})
            if (m_shapesSeen[shape][static_cast<size_t>(emphasis)])
                m_unmeasured.emplace_back(static_cast<quint32>(shape), emphasis);
}

void StatusWindow::updateHorizontalRange()
{
    QScrollBar* bar = horizontalScrollBar();
    const int view = viewport()->width();
    bar->setRange(0, std::max(0, m_widest + 2 * Margin - view));
    bar->setPageStep(view);
    // As far across as a row is high, the way a step goes down.
    bar->setSingleStep(lineHeight());
}

int StatusWindow::textLeft() const { return Margin - horizontalScrollBar()->value(); }

int StatusWindow::lineHeight() const
{
    // One height for every line, bold or not, so a row is found by division.
    if (m_lineHeight == 0)
        m_lineHeight = std::max({QFontMetrics(font()).lineSpacing(), QFontMetrics(m_boldFont).lineSpacing(), 1});
    return m_lineHeight;
}

int StatusWindow::visibleRows() const { return std::max(1, (viewport()->height() - 2 * Margin) / lineHeight()); }

void StatusWindow::updateScrollRange()
{
    // A hidden window sets its scroll bar once it is shown again.
    if (!isVisible()) {
        m_scrollStale = true;
        return;
    }
    measureNewShapes();
    updateHorizontalRange();
    QScrollBar* bar = verticalScrollBar();
    const int rows = visibleRows();
    bar->setRange(0, std::max(0, lineCount() - rows));
    bar->setPageStep(rows);
    bar->setSingleStep(1);
}

quint16 StatusWindow::styleFor(const QColor& colour, Emphasis emphasis)
{
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i].meant == colour && m_styles[i].emphasis == emphasis)
            return static_cast<quint16>(i);
    // Colours come from a handful of kinds of line; past the table's end the
    // last style is shared rather than the record made wider.
    if (m_styles.size() > std::numeric_limits<quint16>::max())
        return static_cast<quint16>(m_styles.size() - 1);
    const QColor shown = Colours::readable(colour, palette().color(QPalette::Active, QPalette::Base),
                                           palette().color(QPalette::Active, QPalette::Text));
    m_styles.push_back({colour, emphasis, shown});
    return static_cast<quint16>(m_styles.size() - 1);
}

void StatusWindow::addLine(const QString& line, const QColor& colour, Emphasis emphasis)
{
    m_log.append(line, styleFor(colour, emphasis));
    noteShapeOfNewest();
    // A hidden window sets its scroll bars once it is shown again.
    if (!isVisible()) {
        m_scrollStale = true;
    } else {
        // First across: a scroll bar that comes takes rows from the view.
        if (measureNewShapes())
            updateHorizontalRange();
        auto* bar = static_cast<LineScrollBar*>(verticalScrollBar());
        const int was = bar->value();
        const int rows = visibleRows();
        bar->setPageStep(rows);
        // Always back on the newest line, also after the user scrolled up.
        bar->setMaximumAndValue(std::max(0, lineCount() - rows), std::max(0, lineCount() - rows));
        // Scrolling by a line paints the new one; otherwise it is painted where it lands.
        if (bar->value() == was)
            viewport()->update(rowRect(lineCount() - 1));
    }
    StatusWindowAccessible::lineAdded(this);
}

void StatusWindow::clear()
{
    StatusWindowAccessible::clearing(this);
    m_log.clear();
    m_shapesSeen.clear();
    m_unmeasured.clear();
    m_widest = 0;
    m_anchor = m_cursor = 0;
    m_selecting = false;
    updateScrollRange();
    viewport()->update();
}

QColor StatusWindow::lineColour(int index) const
{
    if (index < 0 || index >= lineCount())
        return Qt::black;
    return styleOf(index).meant;
}

QColor StatusWindow::shownColour(int index) const
{
    if (index < 0 || index >= lineCount())
        return palette().color(QPalette::Active, QPalette::Text);
    return styleOf(index).shown;
}

QFont StatusWindow::lineFont(int index) const
{
    if (index >= 0 && index < lineCount() && styleOf(index).emphasis == Emphasis::Strong)
        return m_boldFont;
    return font();
}

qint64 StatusWindow::offsetAt(const QPoint& p) const
{
    if (lineCount() == 0)
        return 0;
    const int row = (p.y() - Margin) < 0 ? -1 : (p.y() - Margin) / lineHeight();
    const int index = verticalScrollBar()->value() + row;
    if (index < 0)
        return 0;
    if (index >= lineCount())
        return characterCount();
    QTextLayout layout(line(index), lineFont(index));
    layOut(layout);
    const int column = layout.lineAt(0).xToCursor(p.x() - textLeft());
    return lineStart(index) + column;
}

QRect StatusWindow::characterRect(qint64 offset) const
{
    if (lineCount() == 0 || offset < 0 || offset >= characterCount() + 1)
        return QRect();
    const int index = lineAt(offset);
    const QString text = line(index);
    const int column = static_cast<int>(std::min<qint64>(offset - lineStart(index), text.size()));
    QTextLayout layout(text, lineFont(index));
    layOut(layout);
    const qreal x = layout.lineAt(0).cursorToX(column);
    const qreal next = column < text.size() ? layout.lineAt(0).cursorToX(column + 1) : x + 1;
    const int y = Margin + (index - verticalScrollBar()->value()) * lineHeight();
    return QRect(textLeft() + qRound(x), y, std::max(1, qRound(next - x)), lineHeight());
}

void StatusWindow::setSelection(qint64 anchor, qint64 cursor)
{
    anchor = std::clamp<qint64>(anchor, 0, characterCount());
    cursor = std::clamp<qint64>(cursor, 0, characterCount());
    if (anchor == m_anchor && cursor == m_cursor)
        return;
    m_anchor = anchor;
    m_cursor = cursor;
    viewport()->update();
    StatusWindowAccessible::selectionChanged(this);
}

QString StatusWindow::selectedText() const { return text(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor)); }

void StatusWindow::selectAll() { setSelection(0, characterCount()); }

void StatusWindow::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void StatusWindow::scrollToOffset(qint64 offset)
{
    if (lineCount() == 0)
        return;
    const int index = lineAt(offset);
    QScrollBar* rows = verticalScrollBar();
    if (index < rows->value())
        rows->setValue(index);
    else if (index >= rows->value() + visibleRows())
        rows->setValue(index - visibleRows() + 1);
    const QRect at = characterRect(offset);
    QScrollBar* across = horizontalScrollBar();
    if (at.left() < Margin)
        across->setValue(across->value() - (Margin - at.left()));
    else if (at.right() >= viewport()->width() - Margin)
        across->setValue(across->value() + at.right() + 1 - (viewport()->width() - Margin));
}

void StatusWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& p = palette();
    const qint64 selFrom = std::min(m_anchor, m_cursor);
    const qint64 selTo = std::max(m_anchor, m_cursor);
    const int top = verticalScrollBar()->value();
    const int left = textLeft();
    // Only the rows the event asks for; the one above the top shows in the
    // margin once scrolled, as it would have been drawn before.
    const QRect asked = event->rect();
    const int first = std::max(0, top + (asked.top() - Margin) / lineHeight() - 1);
    const int last = std::min(lineCount() - 1, top + (asked.bottom() - Margin) / lineHeight() + 1);
    if (first > last)
        return;
    qint64 start = lineStart(first);
    for (int index = first; index <= last; ++index) {
        const QString text = line(index);
        const int y = Margin + (index - top) * lineHeight();
        QTextLayout layout(text, lineFont(index));
        layOut(layout);
        QList<QTextLayout::FormatRange> selections;
        const qint64 end = start + text.size();
        if (selFrom < selTo && selFrom <= end && selTo > start) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(std::max(selFrom, start) - start);
            range.length = static_cast<int>(std::min(selTo, end) - start) - range.start;
            range.format.setBackground(p.brush(QPalette::Active, QPalette::Highlight));
            range.format.setForeground(p.brush(QPalette::Active, QPalette::HighlightedText));
            selections << range;
            // A selected line break shows as a little room past the line's end.
            if (selTo > end) {
                const qreal x = left + layout.lineAt(0).naturalTextWidth();
                painter.fillRect(QRectF(x, y, QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')), lineHeight()),
                                 p.brush(QPalette::Active, QPalette::Highlight));
            }
        }
        painter.setPen(shownColour(index));
        layout.draw(&painter, QPointF(left, y), selections);
        start = end + 1;
    }
}

void StatusWindow::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const bool atNewest = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    updateScrollRange();
    if (atNewest)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void StatusWindow::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_scrollStale) {
        m_scrollStale = false;
        updateScrollRange();
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

QRect StatusWindow::rowRect(int index) const
{
    return QRect(0, Margin + (index - verticalScrollBar()->value()) * lineHeight(), viewport()->width(), lineHeight());
}

void StatusWindow::scrollContentsBy(int dx, int dy)
{
    // Moving what is drawn and painting what came into view is the cheap way
    // to follow a line a ping.
    if (dx == 0 && std::abs(dy) < visibleRows())
        viewport()->scroll(0, dy * lineHeight());
    else if (dy == 0 && std::abs(dx) < viewport()->width())
        viewport()->scroll(dx, 0);
    else
        viewport()->update();
}

void StatusWindow::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
        return;
    }
    if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        event->accept();
        return;
    }
    if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        event->accept();
        return;
    }
    // With no cursor to move, Home and End go to the lines' start and end.
    if (event == QKeySequence::MoveToStartOfLine) {
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        event->accept();
        return;
    }
    if (event == QKeySequence::MoveToEndOfLine) {
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        event->accept();
        return;
    }
    // Page and arrow keys scroll; typing does nothing.
    QAbstractScrollArea::keyPressEvent(event);
}

void StatusWindow::wheelEvent(QWheelEvent* event)
{
    // Shift turns the wheel into one across, as in other text views.
    if (event->modifiers() & Qt::ShiftModifier) {
        QWheelEvent across(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                           event->buttons(), event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(),
                           event->source());
        QCoreApplication::sendEvent(horizontalScrollBar(), &across);
        event->setAccepted(across.isAccepted());
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void StatusWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const qint64 at = offsetAt(event->position().toPoint());
    m_selecting = true;
    if (event->modifiers() & Qt::ShiftModifier)
        setSelection(m_anchor, at);
    else
        setSelection(at, at);
}

void StatusWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    // Dragging past an edge scrolls on.
    if (p.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (p.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (p.x() < 0)
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (p.x() > viewport()->width())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    setSelection(m_anchor, offsetAt(p));
}

void StatusWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void StatusWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || lineCount() == 0)
        return;
    // The word under the pointer.
    const qint64 at = offsetAt(event->position().toPoint());
    const int index = lineAt(at);
    const QString text = line(index);
    const qint64 start = lineStart(index);
    auto inWord = [&](qint64 i) { return i >= 0 && i < text.size() && text[i].isLetterOrNumber(); };
    qint64 from = at - start, to = at - start;
    while (inWord(from - 1))
        --from;
    while (inWord(to))
        ++to;
    m_selecting = false;
    setSelection(start + from, start + to);
}

void StatusWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &StatusWindow::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    menu.addAction(tr("Select All"), this, &StatusWindow::selectAll)->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}
