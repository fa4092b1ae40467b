// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a scroll area's frame once more, over the area and its children.
// At a fractional scale (QT_SCALE_FACTOR=1.5, 144 dpi) the style puts the
// frame's bottom and right lines on the device pixel that the viewport and
// the scroll bars, rounded outwards, paint over next, so those lines vanish
// (QTBUG-86344). A sibling above the area paints after all of them.
#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;

class FrameOverlay : public QWidget {
    Q_OBJECT
public:
    // Follows the frame into its parent, over it; goes with it.
    explicit FrameOverlay(QFrame* frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QFrame> m_frame;
};
