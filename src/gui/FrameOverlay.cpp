// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FrameOverlay.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

FrameOverlay::FrameOverlay(QFrame* frame) : m_frame(frame)
{
    setObjectName(frame->objectName() + QStringLiteral("FrameOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    frame->installEventFilter(this);
    connect(frame, &QObject::destroyed, this, [this] { delete this; });
    follow();
}

bool FrameOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FrameOverlay::follow()
{
    QWidget* parent = m_frame->parentWidget();
    if (parentWidget() != parent)
        setParent(parent);
    if (!parent)
        return;
    setGeometry(m_frame->geometry());
    // Shown as the frame is; isVisible() is false while the window is
    // still hidden, which must not hide the overlay for good.
    setVisible(!m_frame->isHidden());
    raise();
}

void FrameOverlay::paintEvent(QPaintEvent*)
{
    QStyleOptionFrame option;
    option.initFrom(m_frame);
    option.rect = m_frame->frameRect();
    option.frameShape = m_frame->frameShape();
    option.lineWidth = m_frame->lineWidth();
    option.midLineWidth = m_frame->midLineWidth();
    if (m_frame->frameShadow() == QFrame::Sunken)
        option.state |= QStyle::State_Sunken;
    else if (m_frame->frameShadow() == QFrame::Raised)
        option.state |= QStyle::State_Raised;
    QPainter painter(this);
    m_frame->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, m_frame);
}
