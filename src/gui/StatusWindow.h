// SPDX-License-Identifier: GPL-3.0-or-later
// The status window: a view of the status log's read-only lines, each in the
// colour it was added with, or as near to it as stays readable on the
// palette's base. The log keeps every line until cleared; the window paints
// the rows in view, selects and scrolls, across too when a line is wider
// than the view.
#pragma once

#include "core/status/StatusLog.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

class StatusWindow : public QAbstractScrollArea {
    Q_OBJECT
    // As a read-only text field without an edit history presents itself.
    Q_PROPERTY(bool readOnly READ isReadOnly CONSTANT)
    Q_PROPERTY(bool undoRedoEnabled READ isUndoRedoEnabled CONSTANT)
public:
    // Strong lines are bold, so they stand out by more than their colour.
    enum class Emphasis { Plain, Strong };

    explicit StatusWindow(QWidget* parent = nullptr);

    void addLine(const QString& line, const QColor& colour, Emphasis emphasis = Emphasis::Plain);
    void clear();
    QString lastLine() const { return m_log.line(m_log.lineCount() - 1); }
    QStringList lines() const { return m_log.lines(); }
    int lineCount() const { return m_log.lineCount(); }
    QString line(int index) const { return m_log.line(index); }
    // The colour the line was added with.
    QColor lineColour(int index) const;
    // What the line is painted in: its colour made readable, and its font.
    QColor shownColour(int index) const;
    QFont lineFont(int index) const;

    bool isReadOnly() const { return true; }
    bool isUndoRedoEnabled() const { return false; }

    // The text as one string, lines joined by '\n', addressed by offsets into it.
    qint64 characterCount() const { return m_log.characterCount(); }
    QString text(qint64 from, qint64 to) const { return m_log.text(from, to); }
    int lineAt(qint64 offset) const { return m_log.lineAt(offset); }
    qint64 lineStart(int index) const { return m_log.lineStart(index); }
    qint64 offsetAt(const QPoint& p) const;
    // Where the character at the offset is drawn, in viewport coordinates.
    QRect characterRect(qint64 offset) const;

    // The selection runs from the anchor to the cursor, either way round.
    qint64 selectionAnchor() const { return m_anchor; }
    qint64 cursorPosition() const { return m_cursor; }
    void setSelection(qint64 anchor, qint64 cursor);
    bool hasSelection() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // Scrolls as little as brings the character at the offset into view.
    void scrollToOffset(qint64 offset);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What a line's style number in the log stands for, and how it is shown
    // on the palette now. Kept across a clear: a handful of kinds of line.
    struct Style {
        QColor meant;
        Emphasis emphasis;
        QColor shown;
    };

    const Style& styleOf(int index) const { return m_styles[m_log.style(index)]; }
    quint16 styleFor(const QColor& colour, Emphasis emphasis);
    // The newest line's shape and emphasis, to be measured if new.
    void noteShapeOfNewest();
    // Measures what came since last asked; true when the widest line changed.
    bool measureNewShapes();
    // Every shape seen to be measured again, in another font.
    void forgetWidths();
    void updateHorizontalRange();
    void keepSelectionVisible();
    // Each style drawn anew from the colour it was added with.
    void recolourLines();
    void updateMetrics();
    void updateScrollRange();
    int lineHeight() const;
    int visibleRows() const;
    QRect rowRect(int index) const;
    // Where the lines' left edge is drawn, scrolled across.
    int textLeft() const;

    StatusLog m_log;
    std::vector<Style> m_styles;
    qint64 m_anchor = 0;
    qint64 m_cursor = 0;
    bool m_selecting = false;
    bool m_scrollStale = false;
    mutable int m_lineHeight = 0;  // 0 until measured
    QFont m_boldFont;
    // The widest line, for the scroll bar across. A line is as wide as its
    // shape with the font's widest digit in every varying place: measured
    // once a shape and emphasis, never a line, so neither an append nor a
    // show after days in the tray measures more than a new kind of line.
    // Indexed by shape: whether some line of it is plain, strong.
    std::vector<std::array<bool, 2>> m_shapesSeen;
    std::vector<std::pair<quint32, Emphasis>> m_unmeasured;
    int m_widest = 0;
};
