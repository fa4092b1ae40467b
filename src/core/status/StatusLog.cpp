// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/status/StatusLog.h"

#include <algorithm>

namespace {

// Where a digit was in a shape; a noncharacter, so no real text has it.
constexpr char16_t DigitSlot = u'\uFDD0';
// As many digits as a 64-bit number holds whatever they are.
constexpr int MostDigits = 19;
constexpr int StartsEvery = 256;

}

quint32 StatusLog::shapeFor(const QString& line, quint64* digits)
{
    // Lines differ mostly in their time stamp: the digits go into the record,
    // the rest is kept once.
    QString shape = line;
    quint64 value = 0;
    int count = 0;
    bool literal = false;
    for (QChar& c : shape) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            if (++count > MostDigits)
                break;
            value = value * 10 + (c.unicode() - u'0');
            c = QChar(DigitSlot);
        } else if (c.unicode() == DigitSlot) {
            literal = true;
            break;
        }
    }
    if (literal || count > MostDigits) {
        *digits = 0;
        auto found = m_literalIndex.constFind(line);
        if (found != m_literalIndex.constEnd())
            return *found;
        m_shapes.push_back({line, true});
        return m_literalIndex[line] = static_cast<quint32>(m_shapes.size() - 1);
    }
    *digits = value;
    auto found = m_shapeIndex.constFind(shape);
    if (found != m_shapeIndex.constEnd())
        return *found;
    m_shapes.push_back({shape, false});
    return m_shapeIndex[shape] = static_cast<quint32>(m_shapes.size() - 1);
}

void StatusLog::append(const QString& line, quint16 style)
{
    const bool first = m_records.empty();
    if (m_records.size() % StartsEvery == 0)
        m_blockStarts.push_back(first ? 0 : m_characters + 1);
    Record r{};
    r.shape = shapeFor(line, &r.digits);
    r.style = style;
    m_records.push_back(r);
    m_characters = (first ? 0 : m_characters + 1) + line.size();
}

void StatusLog::clear()
{
    // Handed back, not kept for lines to come.
    std::deque<Record>().swap(m_records);
    std::vector<qint64>().swap(m_blockStarts);
    std::vector<Shape>().swap(m_shapes);
    m_shapeIndex = {};
    m_literalIndex = {};
    m_characters = 0;
}

QString StatusLog::line(int index) const
{
    if (index < 0 || index >= lineCount())
        return QString();
    const Record& r = m_records[static_cast<size_t>(index)];
    const Shape& shape = m_shapes[r.shape];
    if (shape.literal)
        return shape.text;
    QString text = shape.text;
    quint64 digits = r.digits;
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i].unicode() == DigitSlot) {
            text[i] = QChar(u'0' + static_cast<char16_t>(digits % 10));
            digits /= 10;
        }
    return text;
}

QString StatusLog::shapeLine(quint32 shape, QChar digit) const
{
    const Shape& s = m_shapes[shape];
    if (s.literal)
        return s.text;
    QString text = s.text;
    text.replace(QChar(DigitSlot), digit);
    return text;
}

QStringList StatusLog::lines() const
{
    QStringList all;
    all.reserve(lineCount());
    for (int i = 0; i < lineCount(); ++i)
        all << line(i);
    return all;
}

qint64 StatusLog::lineStart(int index) const
{
    if (index <= 0 || lineCount() == 0)
        return 0;
    index = std::min(index, lineCount() - 1);
    const int block = index / StartsEvery;
    qint64 start = m_blockStarts[static_cast<size_t>(block)];
    for (int i = block * StartsEvery; i < index; ++i)
        start += shapeLength(m_records[static_cast<size_t>(i)]) + 1;
    return start;
}

int StatusLog::lineAt(qint64 offset) const
{
    if (lineCount() == 0 || offset <= 0)
        return 0;
    const auto after = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), offset);
    const int block = static_cast<int>(after - m_blockStarts.begin()) - 1;
    qint64 start = m_blockStarts[static_cast<size_t>(block)];
    int i = block * StartsEvery;
    for (; i < lineCount() - 1; ++i) {
        const qint64 next = start + shapeLength(m_records[static_cast<size_t>(i)]) + 1;
        if (next > offset)
            break;
        start = next;
    }
    return i;
}

QString StatusLog::text(qint64 from, qint64 to) const
{
    from = std::clamp<qint64>(from, 0, m_characters);
    to = std::clamp<qint64>(to, from, m_characters);
    if (from == to)
        return QString();
    QString text;
    text.reserve(static_cast<qsizetype>(to - from));
    int index = lineAt(from);
    qint64 start = lineStart(index);
    while (start < to && index < lineCount()) {
        const QString l = line(index) + QLatin1Char('\n');
        const qint64 a = std::max(from, start) - start;
        const qint64 b = std::min(to, start + l.size()) - start;
        text += QStringView(l).mid(static_cast<qsizetype>(a), static_cast<qsizetype>(b - a));
        start += l.size();
        ++index;
    }
    return text;
}
