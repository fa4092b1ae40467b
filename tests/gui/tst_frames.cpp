// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the status window and the host list at one and a half times
// the size: every side drawn, whatever size the window is given, as device
// pixels then fall on or between a frame's edges.
#include "Fixture.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <cmath>

namespace {

// The darkest pixel of a device span across a frame's edge, as a grey level.
int darkest(const QImage& image, int fromX, int toX, int fromY, int toY)
{
    int level = 255;
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    return level;
}

}

class FramesTest : public QObject {
    Q_OBJECT
private slots:
    void everySideIsDrawn_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("grown");
        for (const auto& [tab, name] : {std::pair{Tab::Main, "statusWindow"}, std::pair{Tab::Hosts, "hostList"}})
            for (const QSize grown : {QSize(0, 0), QSize(1, 0), QSize(0, 1), QSize(1, 1)})
                QTest::addRow("%s, %d wider, %d taller", name, grown.width(), grown.height())
                    << int(tab) << QString::fromLatin1(name) << grown;
    }
    void everySideIsDrawn()
    {
        QFETCH(int, tab);
        QFETCH(QString, name);
        QFETCH(QSize, grown);
        Fixture fixture;
        Settings s = fixture.loopback();
        s.enabled = false;
        MainWindow& window = fixture.start(s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* frame = control<QAbstractScrollArea>(window, Tab(tab), name.toLatin1().constData());
        window.resize(window.size() + grown);
        QTRY_COMPARE(window.size(), window.minimumSize().expandedTo(window.sizeHint()) + grown);

        const QImage image = window.grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        QCOMPARE(ratio, 1.5);
        const QRect at(frame->mapTo(&window, QPoint(0, 0)), frame->size());
        // Device pixels that hold some of a side's logical pixel.
        auto from = [ratio](int logical) { return int(std::floor(logical * ratio)); };
        auto to = [ratio](int logical) { return int(std::ceil(logical * ratio)); };
        const int middleX = from(at.left() + at.width() / 3);
        const int middleY = from(at.top() + at.height() / 2);
        const int left = darkest(image, from(at.left()), to(at.left() + 1), middleY, middleY + 1);
        const int bottom = darkest(image, middleX, middleX + 1, from(at.bottom()), to(at.bottom() + 1));
        const int right = darkest(image, from(at.right()), to(at.right() + 1), middleY, middleY + 1);
        QVERIFY2(left < 220, qPrintable(QStringLiteral("left side %1").arg(left)));
        QVERIFY2(std::abs(bottom - left) < 16, qPrintable(QStringLiteral("bottom %1, left %2").arg(bottom).arg(left)));
        QVERIFY2(std::abs(right - left) < 16, qPrintable(QStringLiteral("right %1, left %2").arg(right).arg(left)));
    }
};

KW_ISOLATED_TEST_MAIN(FramesTest)
#include "tst_frames.moc"
