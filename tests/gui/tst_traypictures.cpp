// SPDX-License-Identifier: GPL-3.0-or-later
// The tray pictures: each tray size drawn for itself on whole pixels,
// coloured as the tray's flash needs them at every size, an outline that
// stands out on a light panel and on a dark one, and three looks at rest
// (normal, link down, pinging off) told apart at a glance.
#include "gui/TrayPictures.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

using Kind = TrayPictures::Kind;

// What panels draw (16, 22, 24) and their high-density doubles; 64 for the
// largest trays.
const QList<int> traySizes{16, 22, 24, 32, 44, 48, 64};
// The icon theme's sizes beyond those.
const QList<int> appSizes{128, 256};

QIcon iconOf(Kind kind)
{
    switch (kind) {
    case Kind::Green:
        return TrayPictures::green();
    case Kind::Red:
        return TrayPictures::red();
    case Kind::Down:
        return TrayPictures::down();
    case Kind::Normal:
        break;
    }
    return TrayPictures::normal();
}

QImage picture(Kind kind, int size)
{
    return iconOf(kind).pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage drawn(Kind kind, int size) { return TrayPictures::draw(kind, size).convertToFormat(QImage::Format_ARGB32); }

// Average colour over the opaque pixels, how many there are, and the colour
// most of them have (the outline's).
struct Coverage {
    double red = 0, green = 0, blue = 0;
    int opaque = 0;
    bool greenLamp = false;  // some pixel clearly green
    bool redMark = false;    // some pixel clearly red
    int reddish = 0;         // pixels more red than anything else
    QRgb commonest = 0;
};

Coverage measure(const QImage& image)
{
    Coverage c;
    QHash<QRgb, int> counts;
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
            c.redMark |= p.red() > 150 && p.green() < 100 && p.blue() < 100;
            c.reddish += p.red() > p.green() + 40 && p.red() > p.blue() + 40;
            ++counts[p.rgb()];
        }
    if (c.opaque) {
        c.red /= c.opaque;
        c.green /= c.opaque;
        c.blue /= c.opaque;
    }
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            c.commonest = it.key();
        }
    return c;
}

// How many pixels of colour `colour` follow one another from `from` in
// steps of `step`.
int runOf(const QImage& image, QPoint from, QPoint step, QRgb colour)
{
    int n = 0;
    for (QPoint p = from; image.valid(p) && image.pixel(p) == colour; p += step)
        ++n;
    return n;
}

// The first point from `from` in steps of `step` that has colour `colour`.
QPoint firstOf(const QImage& image, QPoint from, QPoint step, QRgb colour)
{
    QPoint p = from;
    while (image.valid(p) && image.pixel(p) != colour)
        p += step;
    return p;
}

// Relative luminance and contrast ratio as WCAG defines them; 3:1 is its
// least for the parts of a picture one needs to make out.
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage over(const QImage& image, const QColor& background)
{
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(background);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

// Pixels whose lightness differs by a quarter of the scale or more between
// the two pictures on the panel: what still tells them apart without colour.
int lighterOrDarker(const QImage& a, const QImage& b, const QColor& panel)
{
    const QImage shownA = over(a, panel), shownB = over(b, panel);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(luminance(shownA.pixelColor(x, y)) - luminance(shownB.pixelColor(x, y))) >= 0.25;
    return n;
}

}

class TestTrayPictures : public QObject {
    Q_OBJECT

private slots:
    void eachSizeDrawnForItself_data();
    void eachSizeDrawnForItself();
    void wholePixelsAndAnEvenOutline_data();
    void wholePixelsAndAnEvenOutline();
    void threeDistinctPictures_data();
    void threeDistinctPictures();
    void restingLooksApart_data();
    void restingLooksApart();
    void coloursAtEverySize_data();
    void coloursAtEverySize();
    void outlineReadsOnLightAndDarkPanels_data();
    void outlineReadsOnLightAndDarkPanels();
};

void TestTrayPictures::eachSizeDrawnForItself_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("normal") << Kind::Normal;
    QTest::newRow("green") << Kind::Green;
    QTest::newRow("red") << Kind::Red;
    QTest::newRow("down") << Kind::Down;
}

// The icon holds a picture of each tray size, so no panel gets one scaled
// from another size.
void TestTrayPictures::eachSizeDrawnForItself()
{
    QFETCH(Kind, kind);
    const QIcon icon = iconOf(kind);
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : traySizes) {
        const QByteArray at = QByteArray::number(size) + " px";
        QVERIFY2(sizes.contains(QSize(size, size)), at);
        const QImage image = picture(kind, size);
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY2(image == drawn(kind, size), at);
        // A picture with a see-through background, not a filled square.
        const int opaque = measure(image).opaque;
        QVERIFY2(opaque > size * size / 3, at);
        QVERIFY2(opaque < size * size, at);
    }
}

void TestTrayPictures::wholePixelsAndAnEvenOutline_data()
{
    QTest::addColumn<int>("size");
    for (int size : traySizes + appSizes)
        QTest::addRow("%d px", size) << size;
}

// No soft edges (a rescaled or antialiased picture has many partly
// see-through pixels; this one only its halo's), and the box's outline is
// as thick on each side, at the sizes that are no multiple of 16 too.
void TestTrayPictures::wholePixelsAndAnEvenOutline()
{
    QFETCH(int, size);
    for (Kind kind : {Kind::Normal, Kind::Green, Kind::Red, Kind::Down}) {
        const QImage image = drawn(kind, size);
        QSet<int> partial;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (const int alpha = qAlpha(image.pixel(x, y)); alpha > 0 && alpha < 255)
                    partial.insert(alpha);
        QCOMPARE(partial.size(), 1);

        // Down through the box left of the cable, then across it just above
        // its bottom (clear of the down picture's badge).
        const QRgb outline = measure(image).commonest;
        const QPoint top = firstOf(image, QPoint(size / 4, 0), QPoint(0, 1), outline);
        const int topStroke = runOf(image, top, QPoint(0, 1), outline);
        const QPoint bottom = firstOf(image, top + QPoint(0, topStroke), QPoint(0, 1), outline);
        const int bottomStroke = runOf(image, bottom, QPoint(0, 1), outline);
        const int across = bottom.y() - 1;
        const QPoint left = firstOf(image, QPoint(0, across), QPoint(1, 0), outline);
        const QPoint right = firstOf(image, QPoint(size - 1, across), QPoint(-1, 0), outline);
        QVERIFY(topStroke >= 1);
        QCOMPARE(bottomStroke, topStroke);
        QCOMPARE(runOf(image, left, QPoint(1, 0), outline), topStroke);
        QCOMPARE(runOf(image, right, QPoint(-1, 0), outline), topStroke);
        // The box is centred.
        QCOMPARE(left.x(), size - 1 - right.x());
    }
}

void TestTrayPictures::threeDistinctPictures_data()
{
    QTest::addColumn<int>("size");
    for (int size : traySizes)
        QTest::addRow("%d px", size) << size;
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

void TestTrayPictures::restingLooksApart_data()
{
    QTest::addColumn<int>("size");
    for (int size : traySizes)
        QTest::addRow("%d px", size) << size;
}

// Between flashes the icon says normal, link down or pinging off. The down
// picture is the normal device, changed only in its top right corner, where
// its badge stands out from the normal picture and from the off one in
// lightness too, so not by hue alone; and unlike the off picture it is not
// red all over.
void TestTrayPictures::restingLooksApart()
{
    QFETCH(int, size);
    const QImage normal = picture(Kind::Normal, size), down = picture(Kind::Down, size), off = picture(Kind::Red, size);
    const QRect corner(size / 2, 0, size - size / 2, size / 2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (!corner.contains(x, y))
                QVERIFY2(
                    down.pixel(x, y) == normal.pixel(x, y),
                    qPrintable(QStringLiteral("the down picture differs from the normal one at %1,%2").arg(x).arg(y)));

    // A patch of a sixteenth of the picture: 4 x 4 pixels at 16 px.
    const int patch = size * size / 16;
    for (const QColor& panel : {QColor(0xff, 0xff, 0xff), QColor(0x1e, 0x1e, 0x1e)}) {
        const QByteArray on = "on " + panel.name().toLatin1();
        QVERIFY2(lighterOrDarker(normal, down, panel) >= patch, "normal and down alike " + on);
        QVERIFY2(lighterOrDarker(off, down, panel) >= patch, "off and down alike " + on);
    }
    const Coverage d = measure(down), o = measure(off);
    QVERIFY2(d.reddish * 4 < d.opaque, qPrintable(QStringLiteral("%1 of %2 red").arg(d.reddish).arg(d.opaque)));
    QVERIFY2(o.reddish * 2 > o.opaque, qPrintable(QStringLiteral("%1 of %2 red").arg(o.reddish).arg(o.opaque)));
}

void TestTrayPictures::coloursAtEverySize_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("size");
    for (int size : traySizes + appSizes) {
        QTest::addRow("normal %d px", size) << Kind::Normal << size;
        QTest::addRow("green %d px", size) << Kind::Green << size;
        QTest::addRow("red %d px", size) << Kind::Red << size;
        QTest::addRow("down %d px", size) << Kind::Down << size;
    }
}

// Grey with a green lamp; green all over; red all over; grey with a red
// badge and no green lamp: at each size, with
// the 16 px picture's outline colour and close to its mix of colours (the one
// pixel outline at 22 and 24 px makes those a little lighter).
void TestTrayPictures::coloursAtEverySize()
{
    QFETCH(Kind, kind);
    QFETCH(int, size);
    const Coverage c = measure(appSizes.contains(size) ? drawn(kind, size) : picture(kind, size));
    switch (kind) {
    case Kind::Normal:
        QVERIFY(c.greenLamp);
        QVERIFY(qAbs(c.red - c.blue) < 10);
        break;
    case Kind::Green:
        QVERIFY(c.green > 1.5 * c.red);
        QVERIFY(c.green > 1.5 * c.blue);
        break;
    case Kind::Red:
        QVERIFY(c.red > 1.5 * c.green);
        QVERIFY(c.red > 1.5 * c.blue);
        break;
    case Kind::Down:
        QVERIFY(!c.greenLamp);
        QVERIFY(c.redMark);
        QVERIFY(qAbs(c.green - c.blue) < 10);
        break;
    }

    const Coverage base = measure(picture(kind, 16));
    QCOMPARE(QColor(c.commonest), QColor(base.commonest));
    QVERIFY2(qAbs(c.red - base.red) < 16 && qAbs(c.green - base.green) < 16 && qAbs(c.blue - base.blue) < 16,
             qPrintable(QStringLiteral("average %1,%2,%3 against %4,%5,%6 at 16 px")
                            .arg(c.red)
                            .arg(c.green)
                            .arg(c.blue)
                            .arg(base.red)
                            .arg(base.green)
                            .arg(base.blue)));
}

void TestTrayPictures::outlineReadsOnLightAndDarkPanels_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QColor>("panel");
    const QColor light(0xff, 0xff, 0xff), dark(0x1e, 0x1e, 0x1e);
    QTest::newRow("normal on light") << Kind::Normal << light;
    QTest::newRow("normal on dark") << Kind::Normal << dark;
    QTest::newRow("green on light") << Kind::Green << light;
    QTest::newRow("green on dark") << Kind::Green << dark;
    QTest::newRow("red on light") << Kind::Red << light;
    QTest::newRow("red on dark") << Kind::Red << dark;
    QTest::newRow("down on light") << Kind::Down << light;
    QTest::newRow("down on dark") << Kind::Down << dark;
}

// Just outside the picture, all round it, there is a pixel of the picture
// near by (within the outline's width and a pixel) at 3:1 or more against
// the panel: the shape can be made out on either.
void TestTrayPictures::outlineReadsOnLightAndDarkPanels()
{
    QFETCH(Kind, kind);
    QFETCH(QColor, panel);
    for (int size : traySizes + appSizes) {
        const QImage image = drawn(kind, size);
        const QImage shown = over(image, panel);
        const int reach = size / 16 + 1;
        const auto inPicture = [&](int x, int y) { return image.valid(x, y) && qAlpha(image.pixel(x, y)) > 0; };
        int edges = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (inPicture(x, y)
                    || !(inPicture(x - 1, y) || inPicture(x + 1, y) || inPicture(x, y - 1) || inPicture(x, y + 1)))
                    continue;
                ++edges;
                bool seen = false;
                for (int dy = -reach; dy <= reach && !seen; ++dy)
                    for (int dx = -reach; dx <= reach && !seen; ++dx)
                        seen = inPicture(x + dx, y + dy) && contrast(shown.pixelColor(x + dx, y + dy), panel) >= 3;
                QVERIFY2(seen,
                         qPrintable(QStringLiteral("%1 px: nothing stands out near %2,%3").arg(size).arg(x).arg(y)));
            }
        QVERIFY2(edges > size, qPrintable(QStringLiteral("%1 px: %2 pixels round the picture").arg(size).arg(edges)));
    }
}

QTEST_MAIN(TestTrayPictures)
#include "tst_traypictures.moc"
