// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours the window gives its controls. Only the enabled groups are set, so a
// disabled control keeps the style's grey and still looks disabled. A colour
// that would not stand out from the palette's background (a dark desktop
// theme, say) is moved toward the palette's own text colour until it does,
// and again each time the palette changes.
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace Colours {

inline void setLive(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    w->setPalette(p);
}

// x to the power 2.4, for x > 0: x squared times the fifth root of x
// squared, the root by Newton's method from above (1 or more is above it),
// which falls until it stops falling. libm's pow would keep about 100 KiB
// more of that library resident (its code and tables) for this one use.
inline double powerTwoPointFour(double x)
{
    const double square = x * x;
    double root = std::max(1.0, square);
    for (;;) {
        const double fourth = root * root * root * root;
        const double next = (4.0 * root + square / fourth) / 5.0;
        if (!(next < root))
            return square * root;
        root = next;
    }
}

// WCAG 2 relative luminance, and the contrast of two colours: 1 for the same,
// 21 for black on white.
inline double luminance(const QColor& c)
{
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : powerTwoPointFour((v + 0.055) / 1.055); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a coloured text aims for against the palette's background: the strict
// WCAG level, so the 4.5:1 minimum still holds on the lighter or darker shade a
// style paints a tab page or a button face in.
constexpr double AimedContrast = 7.0;

// The colour meant, or the least step from it toward the palette's text colour
// for that background that reaches the aim.
inline QColor readable(const QColor& meant, const QColor& background, const QColor& text)
{
    if (contrast(meant, background) >= AimedContrast)
        return meant;
    // A theme whose own text falls short gets black or white, whichever stands out more.
    const QColor towards = contrast(text, background) >= AimedContrast      ? text
        : contrast(Qt::black, background) > contrast(Qt::white, background) ? QColor(Qt::black)
                                                                            : QColor(Qt::white);
    constexpr int Steps = 64;
    for (int step = 1; step < Steps; ++step) {
        auto channel = [step](int from, int to) { return from + (to - from) * step / Steps; };
        const QColor c(channel(meant.red(), towards.red()), channel(meant.green(), towards.green()),
                       channel(meant.blue(), towards.blue()));
        if (contrast(c, background) >= AimedContrast)
            return c;
    }
    return towards;
}

// Keeps a widget's text of one role readable on its background of another,
// from the colour meant, whatever palette the desktop hands over.
class ReadableText : public QObject {
public:
    ReadableText(QWidget* w, QPalette::ColorRole role, QPalette::ColorRole background, const QColor& meant)
        : QObject(w), m_widget(w), m_role(role), m_background(background), m_meant(meant)
    {
        w->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Setting the colour sends a change of its own, which finds it in place.
        if (event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        const QColor text = QApplication::palette(m_widget).color(QPalette::Active, m_role);
        setLive(m_widget, m_role, readable(m_meant, m_widget->palette().color(QPalette::Active, m_background), text));
    }

    QWidget* m_widget;
    QPalette::ColorRole m_role;
    QPalette::ColorRole m_background;
    QColor m_meant;
};

// Captions of check boxes, radio buttons and the two main buttons.
inline void darkBlue(QWidget* w)
{
    const QColor darkBlue(0, 0, 160);
    new ReadableText(w, QPalette::WindowText, QPalette::Window, darkBlue);
    new ReadableText(w, QPalette::ButtonText, QPalette::Button, darkBlue);
}

// The text of the field that has the focus.
inline QColor focusedText(const QWidget* field)
{
    return readable(QColor(0, 0, 255), field->palette().color(QPalette::Active, QPalette::Base),
                    QApplication::palette(field).color(QPalette::Active, QPalette::Text));
}

}  // namespace Colours
