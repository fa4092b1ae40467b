// SPDX-License-Identifier: GPL-3.0-or-later
// The status window's scroll bar, a row a step. It is repainted only when its
// slider moves by a pixel or reaches an end: at a line a ping, or thousands
// of them, most appends leave it as it was drawn.
#pragma once

#include <QRect>
#include <QScrollBar>

class LineScrollBar : public QScrollBar {
public:
    LineScrollBar() : QScrollBar(Qt::Vertical) {}

    // Both at once, so the step between (a longer range, the old value) is
    // never taken for a change worth painting.
    void setMaximumAndValue(int maximum, int value);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Drawn {
        QRect slider;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Drawn& o) const { return slider == o.slider && atStart == o.atStart && atEnd == o.atEnd; }
        bool operator!=(const Drawn& o) const { return !(*this == o); }
    };

    Drawn drawn() const;

    Drawn m_painted;
    bool m_holding = false;
};
