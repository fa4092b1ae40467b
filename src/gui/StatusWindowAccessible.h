// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets of the status window: the lines as text, their
// colours and weights as attributes, and the selection; and the events that
// tell it when they change.
#pragma once

#include <QAccessibleWidget>

class StatusWindow;

class StatusWindowAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusWindowAccessible(StatusWindow* w);

    // For QAccessible::installFactory.
    static QAccessibleInterface* create(const QString& className, QObject* object);
    // What changed, told only while a screen reader listens: the newest line
    // once it is added, the text before it is cleared, the selection.
    static void lineAdded(StatusWindow* w);
    static void clearing(StatusWindow* w);
    static void selectionChanged(StatusWindow* w);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;

private:
    StatusWindow* view() const;
    QString lineAround(int offset, int step, int* start, int* end) const;
};
