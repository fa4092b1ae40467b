// SPDX-License-Identifier: GPL-3.0-or-later
// The status log's lines, every one kept until cleared. A line is kept as a
// small record: its digits, which differ from line to line, in the record,
// and the rest, which a time stamp's lines share, once for all of them. It is
// turned back into text only when read. The text is addressed as one string,
// the lines joined by '\n'.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class StatusLog {
public:
    // style: the caller's number for how the line is shown, kept with it.
    void append(const QString& line, quint16 style);
    void clear();

    int lineCount() const { return static_cast<int>(m_records.size()); }
    // Empty past either end.
    QString line(int index) const;
    QStringList lines() const;
    // index is one of the lines.
    quint16 style(int index) const { return m_records[static_cast<size_t>(index)].style; }
    // Lines of one shape differ in their digits alone. Shapes are numbered
    // from 0 in the order they first come, until the log is cleared; there
    // are a handful for a day of status lines. index is one of the lines.
    quint32 shape(int index) const { return m_records[static_cast<size_t>(index)].shape; }
    // A line of the shape with `digit` for each digit that differs from line
    // to line (a line kept as written has none).
    QString shapeLine(quint32 shape, QChar digit) const;

    qint64 characterCount() const { return m_characters; }
    // Offsets and indexes past either end stand for that end.
    QString text(qint64 from, qint64 to) const;
    int lineAt(qint64 offset) const;
    qint64 lineStart(int index) const;

private:
    // A line's text with its digits taken out, shared by every line of that shape.
    struct Shape {
        QString text;
        bool literal;  // the line as it is, digits and all
    };
    struct Record {
        quint64 digits;  // the line's digits, first digit most significant
        quint32 shape;
        quint16 style;
    };

    int shapeLength(const Record& r) const { return static_cast<int>(m_shapes[r.shape].text.size()); }
    quint32 shapeFor(const QString& line, quint64* digits);

    std::deque<Record> m_records;
    std::vector<Shape> m_shapes;
    QHash<QString, quint32> m_shapeIndex;
    QHash<QString, quint32> m_literalIndex;
    // Where every StartsEvery-th line starts, so an offset finds its line fast.
    std::vector<qint64> m_blockStarts;
    qint64 m_characters = 0;
};
