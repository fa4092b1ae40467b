// SPDX-License-Identifier: GPL-3.0-or-later
// The status window: read-only lines, each in the colour it was added with,
// or as near to it as stays readable on the palette's base. It keeps every
// line until cleared, so a line is kept as a small record and turned back
// into text only when it is painted, copied or read out.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringList>

#include <deque>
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
    QString lastLine() const;
    QStringList lines() const;
    int lineCount() const { return static_cast<int>(m_records.size()); }
    QString line(int index) const;
    // The colour the line was added with.
    QColor lineColour(int index) const;
    // What the line is painted in: its colour made readable, and its font.
    QColor shownColour(int index) const;
    QFont lineFont(int index) const;

    bool isReadOnly() const { return true; }
    bool isUndoRedoEnabled() const { return false; }

    // The text as one string, lines joined by '\n', addressed by offsets into it.
    qint64 characterCount() const { return m_characters; }
    QString text(qint64 from, qint64 to) const;
    int lineAt(qint64 offset) const;
    qint64 lineStart(int index) const;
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
    void scrollToLine(int index);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A line's text with its digits taken out, shared by every line of that shape.
    struct Shape {
        QString text;
        bool literal;  // the line as it is, digits and all
    };
    struct Style {
        QColor meant;
        Emphasis emphasis;
        QColor shown;
    };
    struct Record {
        quint64 digits;  // the line's digits, first digit most significant
        quint32 shape;
        quint16 style;
    };

    int shapeLength(const Record& r) const { return static_cast<int>(m_shapes[r.shape].text.size()); }
    quint16 styleFor(const QColor& colour, Emphasis emphasis);
    quint32 shapeFor(const QString& line, quint64* digits);
    void keepSelectionVisible();
    // Each style drawn anew from the colour it was added with.
    void recolourLines();
    void updateMetrics();
    void updateScrollRange();
    int lineHeight() const;
    int visibleRows() const;
    QRect rowRect(int index) const;

    std::deque<Record> m_records;
    std::vector<Shape> m_shapes;
    QHash<QString, quint32> m_shapeIndex;
    QHash<QString, quint32> m_literalIndex;
    std::vector<Style> m_styles;
    // Where every StartsEvery-th line starts, so an offset finds its line fast.
    std::vector<qint64> m_blockStarts;
    qint64 m_characters = 0;
    qint64 m_anchor = 0;
    qint64 m_cursor = 0;
    bool m_selecting = false;
    bool m_scrollStale = false;
    mutable int m_lineHeight = 0;  // 0 until measured
    QFont m_boldFont;
};
