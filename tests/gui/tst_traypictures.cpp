// The three tray pictures: distinct, drawn at both tray sizes, and coloured
// as the tray's flash needs them.
#include "gui/TrayPictures.h"

#include <QImage>
#include <QTest>

namespace {

using Kind = TrayPictures::Kind;

QIcon iconOf(Kind kind)
{
    switch (kind) {
    case Kind::Green:
        return TrayPictures::green();
    case Kind::Red:
        return TrayPictures::red();
    case Kind::Normal:
        break;
    }
    return TrayPictures::normal();
}

QImage picture(Kind kind, int size)
{
    return iconOf(kind).pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Average colour over the opaque pixels, and how many there are.
struct Coverage {
    double red = 0, green = 0, blue = 0;
    int opaque = 0;
    bool greenLamp = false;  // some pixel clearly green
};

Coverage measure(const QImage& image)
{
    Coverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.alpha() < 255)
                continue;
            ++c.opaque;
            c.red += p.red();
            c.green += p.green();
            c.blue += p.blue();
            c.greenLamp |= p.green() > 150 && p.red() < 100 && p.blue() < 100;
        }
    if (c.opaque) {
        c.red /= c.opaque;
        c.green /= c.opaque;
        c.blue /= c.opaque;
    }
    return c;
}

}

class TestTrayPictures : public QObject {
    Q_OBJECT

private slots:
    void drawnAtBothSizes_data();
    void drawnAtBothSizes();
    void threeDistinctPictures_data();
    void threeDistinctPictures();
    void colours();
    void desktopSizes();
};

void TestTrayPictures::drawnAtBothSizes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("normal") << Kind::Normal;
    QTest::newRow("green") << Kind::Green;
    QTest::newRow("red") << Kind::Red;
}

// Each size is a picture of its own, not one scaled from the other.
void TestTrayPictures::drawnAtBothSizes()
{
    QFETCH(Kind, kind);
    const QList<QSize> sizes = iconOf(kind).availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    const QImage small = picture(kind, 16), large = picture(kind, 32);
    QCOMPARE(small.size(), QSize(16, 16));
    QCOMPARE(large.size(), QSize(32, 32));
    QVERIFY(small != large.scaled(16, 16));
    // A picture with a see-through background, not a filled square.
    const int opaque = measure(small).opaque;
    QVERIFY(opaque > 16 * 16 / 3);
    QVERIFY(opaque < 16 * 16);
}

void TestTrayPictures::threeDistinctPictures_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16 px") << 16;
    QTest::newRow("32 px") << 32;
}

void TestTrayPictures::threeDistinctPictures()
{
    QFETCH(int, size);
    const QImage normal = picture(Kind::Normal, size), green = picture(Kind::Green, size),
                 red = picture(Kind::Red, size);
    QVERIFY(normal != green);
    QVERIFY(normal != red);
    QVERIFY(green != red);
}

// Grey with a green lamp; green all over; red all over.
void TestTrayPictures::colours()
{
    const Coverage normal = measure(picture(Kind::Normal, 16));
    QVERIFY(normal.greenLamp);
    QVERIFY(qAbs(normal.red - normal.blue) < 10);

    const Coverage green = measure(picture(Kind::Green, 16));
    QVERIFY(green.green > 1.5 * green.red);
    QVERIFY(green.green > 1.5 * green.blue);

    const Coverage red = measure(picture(Kind::Red, 16));
    QVERIFY(red.red > 1.5 * red.green);
    QVERIFY(red.red > 1.5 * red.blue);
}

// The desktop's icon sizes show the same shape, sharp at each size.
void TestTrayPictures::desktopSizes()
{
    const QImage base = TrayPictures::draw(Kind::Normal, 16);
    for (int size : {48, 64, 128, 256}) {
        const QImage image = TrayPictures::draw(Kind::Normal, size);
        QCOMPARE(image.size(), QSize(size, size));
        const int cell = size / 16;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), qAlpha(base.pixel(x / cell, y / cell)));
    }
}

QTEST_MAIN(TestTrayPictures)
#include "tst_traypictures.moc"
