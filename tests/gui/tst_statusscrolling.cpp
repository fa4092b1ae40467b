// SPDX-License-Identifier: GPL-3.0-or-later
// The status window across: a line wider than the view brings a scroll bar
// that reaches the line's end by the bar, the keys and the wheel with Shift;
// short lines bring none. What is drawn, the positions a screen reader is
// given and the text offsets follow the scrolling.
#include "gui/StatusWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

const QString Short = QStringLiteral("[12/21/97 - 14:03:07] Sent to host. (localhost)");

QString wideLine()
{
    return QStringLiteral("[12/21/97 - 14:03:07] Could not resolve host. (")
        + QStringLiteral("a-very-long-name.").repeated(12) + QStringLiteral("example.org) end");
}

// Whether the character at the offset is drawn within the view's width.
bool inView(const StatusWindow& w, qint64 offset)
{
    const QRect at = w.characterRect(offset);
    return at.left() >= 2 && at.right() < w.viewport()->width() - 2;
}

// A line of a few characters, room and a few words: where the view is
// scrolled to shows in how much of it is drawn.
QString spacedLine() { return QStringLiteral("|") + QString(300, u' ') + QStringLiteral("the end of a wide line"); }

// Blue pixels in the view as it is drawn now.
int bluePixels(StatusWindow& w)
{
    const QImage image = w.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += p.blue() > 150 && p.red() < 100 && p.green() < 100;
        }
    return n;
}

// The view as the screen shows it, and as painted afresh: the same unless
// scrolling moved what was drawn wrongly.
QImage onScreen(StatusWindow& w)
{
    const QPoint at = w.viewport()->mapTo(&w, QPoint(0, 0));
    return w.screen()
        ->grabWindow(w.winId(), at.x(), at.y(), w.viewport()->width(), w.viewport()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage painted(StatusWindow& w) { return w.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void wheel(StatusWindow& w, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF at = w.viewport()->rect().center();
    QWheelEvent event(at, w.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w.viewport(), &event);
}

using Action = std::function<void(StatusWindow&)>;

}

Q_DECLARE_METATYPE(Action)

class StatusScrollingTest : public QObject {
    Q_OBJECT

private:
    // Shown, with room for some rows and less than the wide line.
    static void show(StatusWindow& w, int width = 320)
    {
        w.resize(width, 160);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

private slots:
    void shortLinesNeedNoBar()
    {
        StatusWindow w;
        show(w, QFontMetrics(w.font()).horizontalAdvance(Short) * 3 / 2);
        for (int i = 0; i < 40; ++i)
            w.addLine(Short, Qt::black, i % 3 ? StatusWindow::Emphasis::Plain : StatusWindow::Emphasis::Strong);
        QCOMPARE(w.horizontalScrollBar()->maximum(), 0);
        QVERIFY(!w.horizontalScrollBar()->isVisible());
        // Right and End move nothing.
        QTest::keyClick(&w, Qt::Key_End);
        QTest::keyClick(&w, Qt::Key_Right);
        QCOMPARE(w.horizontalScrollBar()->value(), 0);
    }

    void aWideLineScrollsToItsEnd_data()
    {
        QTest::addColumn<Action>("toTheEnd");
        QTest::newRow("the bar") << Action(
            [](StatusWindow& w) { w.horizontalScrollBar()->setValue(w.horizontalScrollBar()->maximum()); });
        QTest::newRow("End") << Action([](StatusWindow& w) { QTest::keyClick(&w, Qt::Key_End); });
        QTest::newRow("Right") << Action([](StatusWindow& w) {
            for (int i = 0; i < 500 && w.horizontalScrollBar()->value() < w.horizontalScrollBar()->maximum(); ++i)
                QTest::keyClick(&w, Qt::Key_Right);
        });
        QTest::newRow("Shift and the wheel") << Action([](StatusWindow& w) {
            for (int i = 0; i < 500 && w.horizontalScrollBar()->value() < w.horizontalScrollBar()->maximum(); ++i)
                wheel(w, QPoint(0, -120), Qt::ShiftModifier);
        });
        QTest::newRow("the wheel tilted") << Action([](StatusWindow& w) {
            for (int i = 0; i < 500 && w.horizontalScrollBar()->value() < w.horizontalScrollBar()->maximum(); ++i)
                wheel(w, QPoint(-120, 0), Qt::NoModifier);
        });
        QTest::newRow("dragging past the edge") << Action([](StatusWindow& w) {
            const int y = w.viewport()->height() - 10;
            QTest::mousePress(w.viewport(), Qt::LeftButton, {}, QPoint(10, y));
            for (int i = 0; i < 500 && w.horizontalScrollBar()->value() < w.horizontalScrollBar()->maximum(); ++i)
                QTest::mouseMove(w.viewport(), QPoint(w.viewport()->width() + 5 + i % 2, y));
            QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, QPoint(w.viewport()->width() + 5, y));
        });
    }

    // The newest line is the wide one, the only blue one.
    void aWideLineScrollsToItsEnd()
    {
        QFETCH(Action, toTheEnd);
        StatusWindow w;
        show(w);
        for (int i = 0; i < 20; ++i)
            w.addLine(Short, Qt::black);
        w.addLine(spacedLine(), QColor(0x00, 0x00, 0xee));
        QScrollBar* across = w.horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        QTRY_VERIFY(across->isVisible());
        const int newest = w.lineCount() - 1;
        const qint64 first = w.lineStart(newest), last = first + w.line(newest).size() - 1;
        // Still on the newest line, whole rows above the new bar.
        QCOMPARE(w.verticalScrollBar()->value(), w.verticalScrollBar()->maximum());
        QVERIFY(w.characterRect(last).bottom() < w.viewport()->height());
        QVERIFY(inView(w, first));
        QVERIFY(!inView(w, last));

        const int seenBefore = bluePixels(w);
        toTheEnd(w);
        QCOMPARE(across->value(), across->maximum());
        QVERIFY(inView(w, last));
        QVERIFY(!inView(w, first));
        // No more than the line's end: its last character ends near the view's.
        QVERIFY(w.characterRect(last).right() >= w.viewport()->width() - 12);
        // Drawn as scrolled: the words show, not the bar at the start, and
        // what moved across moved whole.
        QVERIFY2(bluePixels(w) > 3 * seenBefore, "the line's end is not drawn");
        QTRY_VERIFY(onScreen(w) == painted(w));
        // Down and up are the rows' still.
        QCOMPARE(w.verticalScrollBar()->value(), w.verticalScrollBar()->maximum());

        QTest::keyClick(&w, Qt::Key_Home);
        QCOMPARE(across->value(), 0);
        QVERIFY(inView(w, first));
    }

    // The keys and the wheel that went down and up before still do; only
    // Shift turns the wheel across.
    void downAndUpAsBefore()
    {
        StatusWindow w;
        show(w);
        for (int i = 0; i < 60; ++i)
            w.addLine(i == 30 ? wideLine() : Short, Qt::black);
        QScrollBar* rows = w.verticalScrollBar();
        QScrollBar* across = w.horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        const int newest = rows->maximum();
        wheel(w, QPoint(0, 120), Qt::NoModifier);
        QVERIFY(rows->value() < newest);
        QCOMPARE(across->value(), 0);
        QTest::keyClick(&w, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(rows->value(), 0);
        QCOMPARE(across->value(), 0);
        QTest::keyClick(&w, Qt::Key_End);
        QCOMPARE(rows->value(), 0);
        QCOMPARE(across->value(), across->maximum());
        QTest::keyClick(&w, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(rows->value(), newest);
        QCOMPARE(across->value(), across->maximum());
        QTest::keyClick(&w, Qt::Key_Left);
        QVERIFY(across->value() < across->maximum());
    }

    void whatChangesTheBar_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<bool>("wide");
        QTest::newRow("added while hidden") << Action([](StatusWindow& w) {
            w.hide();
            w.addLine(wideLine(), Qt::black, StatusWindow::Emphasis::Strong);
            w.show();
        }) << true;
        QTest::newRow("a larger font") << Action([](StatusWindow& w) {
            QFont larger = w.font();
            larger.setPointSizeF(larger.pointSizeF() * 3);
            w.setFont(larger);
        }) << true;
        QTest::newRow("a view as wide as the line") << Action([](StatusWindow& w) {
            w.addLine(wideLine(), Qt::black);
            w.resize(QFontMetrics(w.font()).horizontalAdvance(wideLine()) + 60, w.height());
        }) << false;
        QTest::newRow("cleared") << Action([](StatusWindow& w) {
            w.addLine(wideLine(), Qt::black);
            w.clear();
            w.addLine(Short, Qt::black);
        }) << false;
    }

    // Lines that just fit in the view: whether the bar is needed follows
    // the lines, the font and the view's width.
    void whatChangesTheBar()
    {
        QFETCH(Action, change);
        QFETCH(bool, wide);
        StatusWindow w;
        show(w, QFontMetrics(w.font()).horizontalAdvance(Short) * 3 / 2);
        for (int i = 0; i < 5; ++i)
            w.addLine(Short, Qt::black);
        QCOMPARE(w.horizontalScrollBar()->maximum(), 0);
        change(w);
        QCOMPARE(w.horizontalScrollBar()->maximum() > 0, wide);
        QTRY_COMPARE(w.horizontalScrollBar()->isVisible(), wide);
        if (wide) {
            QTest::keyClick(&w, Qt::Key_End);
            const int last = w.lineCount() - 1;
            QVERIFY(inView(w, w.lineStart(last) + w.line(last).size() - 1));
        }
    }

    // A screen reader's offsets and positions agree when scrolled across,
    // and asking for a part of the text brings it into view.
    void aScreenReaderFollows()
    {
        StatusWindow w;
        show(w);
        for (int i = 0; i < 30; ++i)
            w.addLine(i == 3 ? wideLine() : Short, Qt::black);
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&w);
        QVERIFY(view && view->textInterface());
        QAccessibleTextInterface* text = view->textInterface();
        const qint64 start = w.lineStart(3);
        const int end = static_cast<int>(start + w.line(3).size());
        QCOMPARE(text->text(static_cast<int>(start), end), wideLine());

        text->scrollToSubstring(end - 3, end);
        QVERIFY(inView(w, end - 3));
        QVERIFY(w.horizontalScrollBar()->value() > 0);
        for (int offset = end - 20; offset < end; ++offset)
            QCOMPARE(text->offsetAtPoint(text->characterRect(offset).topLeft() + QPoint(1, 2)), offset);
        text->scrollToSubstring(static_cast<int>(start), static_cast<int>(start) + 1);
        QVERIFY(inView(w, start));
        QCOMPARE(w.horizontalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(StatusScrollingTest)
#include "tst_statusscrolling.moc"
