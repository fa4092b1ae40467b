// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/LineScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

void LineScrollBar::setMaximumAndValue(int maximum, int value)
{
    m_holding = true;
    setRange(0, maximum);
    setValue(value);
    m_holding = false;
    if (drawn() != m_painted)
        update();
}

void LineScrollBar::sliderChange(SliderChange change)
{
    if ((change == SliderValueChange || change == SliderRangeChange) && (m_holding || drawn() == m_painted))
        return;
    QScrollBar::sliderChange(change);
}

void LineScrollBar::paintEvent(QPaintEvent* event)
{
    m_painted = drawn();
    QScrollBar::paintEvent(event);
}

LineScrollBar::Drawn LineScrollBar::drawn() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}
