// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/StatusWindowAccessible.h"

#include "gui/StatusWindow.h"

#include <algorithm>
#include <limits>

namespace {

int clampToInt(qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 0, std::numeric_limits<int>::max())); }

}

StatusWindowAccessible::StatusWindowAccessible(StatusWindow* w) : QAccessibleWidget(w, QAccessible::EditableText) {}

QAccessibleInterface* StatusWindowAccessible::create(const QString& className, QObject* object)
{
    if (className == QLatin1String("StatusWindow"))
        if (auto* w = qobject_cast<StatusWindow*>(object))
            return new StatusWindowAccessible(w);
    return nullptr;
}

void StatusWindowAccessible::lineAdded(StatusWindow* w)
{
    if (!QAccessible::isActive())
        return;
    const QString line = w->lastLine();
    const bool first = w->lineCount() == 1;
    // The newest line ends the text; but for the first, its line break comes before it.
    const qint64 at = w->characterCount() - line.size() - (first ? 0 : 1);
    QAccessibleTextInsertEvent inserted(w, clampToInt(at), first ? line : QLatin1Char('\n') + line);
    QAccessible::updateAccessibility(&inserted);
}

void StatusWindowAccessible::clearing(StatusWindow* w)
{
    if (!QAccessible::isActive() || w->characterCount() == 0)
        return;
    QAccessibleTextRemoveEvent removed(w, 0, w->text(0, w->characterCount()));
    QAccessible::updateAccessibility(&removed);
}

void StatusWindowAccessible::selectionChanged(StatusWindow* w)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent changed(w, clampToInt(std::min(w->selectionAnchor(), w->cursorPosition())),
                                          clampToInt(std::max(w->selectionAnchor(), w->cursorPosition())));
    changed.setCursorPosition(clampToInt(w->cursorPosition()));
    QAccessible::updateAccessibility(&changed);
}

StatusWindow* StatusWindowAccessible::view() const { return static_cast<StatusWindow*>(widget()); }

void* StatusWindowAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State StatusWindowAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString StatusWindowAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return view()->text(0, view()->characterCount());
    return QAccessibleWidget::text(t);
}

void StatusWindowAccessible::selection(int index, int* start, int* end) const
{
    *start = *end = 0;
    if (index == 0 && view()->hasSelection()) {
        *start = clampToInt(std::min(view()->selectionAnchor(), view()->cursorPosition()));
        *end = clampToInt(std::max(view()->selectionAnchor(), view()->cursorPosition()));
    }
}

int StatusWindowAccessible::selectionCount() const { return view()->hasSelection() ? 1 : 0; }

void StatusWindowAccessible::addSelection(int start, int end) { view()->setSelection(start, end); }

void StatusWindowAccessible::removeSelection(int index)
{
    if (index == 0)
        view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
}

void StatusWindowAccessible::setSelection(int index, int start, int end)
{
    if (index == 0)
        view()->setSelection(start, end);
}

int StatusWindowAccessible::cursorPosition() const { return clampToInt(view()->cursorPosition()); }

void StatusWindowAccessible::setCursorPosition(int position) { view()->setSelection(position, position); }

QString StatusWindowAccessible::text(int start, int end) const { return view()->text(start, end); }

int StatusWindowAccessible::characterCount() const { return clampToInt(view()->characterCount()); }

QRect StatusWindowAccessible::characterRect(int offset) const
{
    const QRect r = view()->characterRect(offset);
    return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int StatusWindowAccessible::offsetAtPoint(const QPoint& point) const
{
    return clampToInt(view()->offsetAt(view()->viewport()->mapFromGlobal(point)));
}

void StatusWindowAccessible::scrollToSubstring(int start, int) { view()->scrollToOffset(start); }

QString StatusWindowAccessible::attributes(int offset, int* start, int* end) const
{
    *start = *end = offset;
    if (view()->lineCount() == 0 || offset < 0 || offset > characterCount())
        return QString();
    const int line = view()->lineAt(offset);
    *start = clampToInt(view()->lineStart(line));
    *end = clampToInt(view()->lineStart(line) + view()->line(line).size());
    const QColor c = view()->shownColour(line);
    const QColor base = view()->viewport()->palette().color(QPalette::Base);
    return QStringLiteral("background-color:rgb(%1,%2,%3);color:rgb(%4,%5,%6);font-weight:%7;")
        .arg(base.red())
        .arg(base.green())
        .arg(base.blue())
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(view()->lineFont(line).weight());
}

// Lines straight from the records; words and the rest the usual way.
QString StatusWindowAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    if (type != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    return lineAround(offset, 0, start, end);
}

QString StatusWindowAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                                 int* end) const
{
    if (type != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
    return lineAround(offset, -1, start, end);
}

QString StatusWindowAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                                int* end) const
{
    if (type != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    return lineAround(offset, 1, start, end);
}

// The line at the offset, or the one before or after it, with its newline.
QString StatusWindowAccessible::lineAround(int offset, int step, int* start, int* end) const
{
    *start = *end = -1;
    const StatusWindow* w = view();
    if (w->lineCount() == 0 || offset < 0 || offset > characterCount())
        return QString();
    const int line = w->lineAt(offset) + step;
    if (line < 0 || line >= w->lineCount())
        return QString();
    *start = clampToInt(w->lineStart(line));
    const qint64 to = line + 1 < w->lineCount() ? w->lineStart(line + 1) : w->characterCount();
    *end = clampToInt(to);
    return w->text(*start, to);
}
