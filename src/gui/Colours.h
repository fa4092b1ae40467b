#pragma once
// Colours the window gives its controls. Only the enabled groups are set, so a
// disabled control keeps the style's grey and still looks disabled.
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace Colours {

inline void setLive(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    w->setPalette(p);
}

// Captions of check boxes, radio buttons and the two main buttons.
inline void darkBlue(QWidget* w)
{
    setLive(w, QPalette::WindowText, QColor(0, 0, 160));
    setLive(w, QPalette::ButtonText, QColor(0, 0, 160));
}

}  // namespace Colours
