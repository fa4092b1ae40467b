// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/TrayPictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace TrayPictures {

namespace {

constexpr int svgSize = 256;
constexpr double haloOpacity = 0.75;

struct Palette {
    QColor halo;
    QColor outline;
    QColor bodyTop;
    QColor bodyBottom;
    QColor detail;
    QColor lamp;
};

Palette paletteOf(Kind kind)
{
    switch (kind) {
    case Kind::Green:
        return {QColor(0xea, 0xff, 0xea), QColor(0x0e, 0x4a, 0x12), QColor(0x9c, 0xf0, 0x9c),
                QColor(0x2f, 0xae, 0x3a), QColor(0x17, 0x6b, 0x1e), QColor(0xea, 0xff, 0xea)};
    case Kind::Red:
        return {QColor(0xff, 0xe6, 0xe6), QColor(0x5c, 0x0d, 0x0d), QColor(0xff, 0x9a, 0x9a),
                QColor(0xcc, 0x2a, 0x2a), QColor(0x7d, 0x16, 0x16), QColor(0xff, 0xe6, 0xe6)};
    case Kind::Down:
        // Whatever of the lamp shows beside the badge is red with it.
        return {QColor(0xff, 0xff, 0xff), QColor(0x3c, 0x3c, 0x3c), QColor(0xe6, 0xe6, 0xe6),
                QColor(0xa8, 0xa8, 0xa8), QColor(0x6e, 0x6e, 0x6e), QColor(0xdd, 0x22, 0x22)};
    case Kind::Normal:
        break;
    }
    return {QColor(0xff, 0xff, 0xff), QColor(0x3c, 0x3c, 0x3c), QColor(0xe6, 0xe6, 0xe6),
            QColor(0xa8, 0xa8, 0xa8), QColor(0x6e, 0x6e, 0x6e), QColor(0x22, 0xdd, 0x22)};
}

// The down picture's badge: outlined as the device is, red, a light bar across.
constexpr QRgb badgeRed = qRgb(0xd4, 0x1c, 0x1c);
constexpr QRgb badgeMark = qRgb(0xff, 0xff, 0xff);

// The picture's parts in whole pixels at one size. The design is a 16 x 16
// grid of cells; each part's extent is rounded to whole pixels on its own and
// the parts are stacked from those, so the outline stays one even stroke all
// round at sizes between multiples of 16 (where it is the grid scaled up).
struct Layout {
    int size = 0;
    int halo = 0;  // how far the light halo reaches out from the dark parts
    QRect box;     // outline colour; the body sits inside it
    QRect body;
    QRect slot;
    QRect lamp;
    QRect cable;  // outline colour, from the box down to the line
    QRect line;   // outline colour, edge to edge
    QRect badge;  // outline colour, in the top right corner over the lamp
    QRect badgeFill;
    QRect badgeBar;
};

// Even room on both sides: the inner length is made to differ from the outer
// one by an even number of pixels.
QRect centredIn(const QRect& outer, int width, int height)
{
    width += (outer.width() - width) % 2;
    height += (outer.height() - height) % 2;
    return QRect(outer.left() + (outer.width() - width) / 2, outer.top() + (outer.height() - height) / 2, width,
                 height);
}

Layout layoutOf(int size)
{
    const double cell = size / 16.0;
    const auto cells = [cell](double n) { return std::max(1, qRound(n * cell)); };
    // Rounds down below 1.75 cells, so 22 and 24 px keep a one pixel outline.
    const int stroke = std::max(1, static_cast<int>(std::floor(cell + 0.25)));

    Layout l;
    l.size = size;
    l.halo = (stroke + 1) / 2;
    const int boxHeight = cells(8);
    const int cableHeight = cells(2);
    const int lineHeight = cells(2);
    const int top = (size - boxHeight - cableHeight - lineHeight + 1) / 2;
    const int side = cells(1);
    l.box = QRect(side, top, size - 2 * side, boxHeight);
    l.body = l.box.adjusted(stroke, stroke, -stroke, -stroke);

    const int lampSize = cells(2);
    const int lampRight = l.body.left() + l.body.width() - cells(1);
    l.lamp = QRect(lampRight - lampSize, l.body.top() + (l.body.height() - lampSize) / 2, lampSize, lampSize);
    // The slot is as thick as the outline and ends level with the lamp.
    const int slotLeft = l.body.left() + cells(1);
    const int slotRight = l.lamp.left() - cells(2);
    l.slot = QRect(slotLeft, l.lamp.top() + lampSize - stroke, slotRight - slotLeft, stroke);

    int cableWidth = cells(2);
    if ((size - cableWidth) % 2 != 0)
        --cableWidth;  // centred on whole pixels
    l.cable = QRect((size - cableWidth) / 2, l.box.top() + boxHeight, cableWidth, cableHeight);
    l.line = QRect(0, l.cable.top() + cableHeight, size, lineHeight);

    const int badgeSize = cells(7);
    l.badge = QRect(size - badgeSize, 0, badgeSize, badgeSize);
    l.badgeFill = l.badge.adjusted(stroke, stroke, -stroke, -stroke);
    l.badgeBar = centredIn(l.badgeFill, l.badgeFill.width() - 2 * stroke, stroke);
    return l;
}

// Each dark part grown by the halo's reach, within the picture.
QList<QRect> haloRects(Kind kind, const Layout& l)
{
    QList<QRect> parts{l.box, l.cable, l.line};
    if (kind == Kind::Down)
        parts.append(l.badge);
    QList<QRect> rects;
    for (const QRect& part : parts)
        rects.append(part.adjusted(-l.halo, -l.halo, l.halo, l.halo) & QRect(0, 0, l.size, l.size));
    return rects;
}

// One path round all dark parts (a single fill, so where two halos overlap
// the see-through colour is not laid twice).
QPainterPath haloOf(Kind kind, const Layout& l)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRect& r : haloRects(kind, l))
        path.addRect(QRectF(r));
    return path;
}

QColor haloColour(const Palette& colours)
{
    QColor c = colours.halo;
    c.setAlphaF(haloOpacity);
    return c;
}

QByteArray svgRect(const QRect& r, const QByteArray& fill)
{
    return QStringLiteral(R"(  <rect x="%1" y="%2" width="%3" height="%4" fill="%5"/>)")
               .arg(r.x())
               .arg(r.y())
               .arg(r.width())
               .arg(r.height())
               .arg(QString::fromLatin1(fill))
               .toLatin1()
        + '\n';
}

QByteArray hex(const QColor& c) { return c.name(QColor::HexRgb).toLatin1(); }

// Each picture is drawn when asked for and not kept: drawing one takes
// microseconds, and every size held would cost its pixels and a paint engine
// for the whole run.
class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(Kind kind) : m_kind(kind) {}

    QIconEngine* clone() const override { return new PictureEngine(m_kind); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : traySizes)
            sizes << QSize(size, size);
        return sizes;
    }

    // As an icon of pixmaps does: the least size that covers the one asked
    // for (or the largest), scaled down to fit it.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int fit = std::min({drawnSize(size), size.width(), size.height()});
        return {fit, fit};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int drawn = drawnSize(size);
        const QPixmap picture = QPixmap::fromImage(draw(m_kind, drawn));
        const int fit = std::min({drawn, size.width(), size.height()});
        return fit == drawn ? picture : picture.scaled(fit, fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    static int drawnSize(const QSize& size)
    {
        const int wanted = std::max(size.width(), size.height());
        const auto* covering =
            std::find_if(traySizes.begin(), traySizes.end(), [wanted](int s) { return s >= wanted; });
        return covering == traySizes.end() ? traySizes.back() : *covering;
    }

    Kind m_kind;
};

QIcon iconOf(Kind kind) { return QIcon(new PictureEngine(kind)); }

}

QImage draw(Kind kind, int size)
{
    const Palette colours = paletteOf(kind);
    const Layout l = layoutOf(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // No antialiasing: every part is whole pixels.
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.fillPath(haloOf(kind, l), haloColour(colours));
    painter.fillRect(l.box, colours.outline);
    QLinearGradient body(0, l.body.top(), 0, l.body.top() + l.body.height());
    body.setColorAt(0, colours.bodyTop);
    body.setColorAt(1, colours.bodyBottom);
    painter.fillRect(l.body, body);
    painter.fillRect(l.slot, colours.detail);
    painter.fillRect(l.lamp, colours.lamp);
    painter.fillRect(l.cable, colours.outline);
    painter.fillRect(l.line, colours.outline);
    if (kind == Kind::Down) {
        painter.fillRect(l.badge, colours.outline);
        painter.fillRect(l.badgeFill, QColor(badgeRed));
        painter.fillRect(l.badgeBar, QColor(badgeMark));
    }
    return image;
}

QByteArray drawSvg(Kind kind)
{
    const Palette colours = paletteOf(kind);
    const Layout l = layoutOf(svgSize);

    QByteArray halo;
    for (const QRect& r : haloRects(kind, l)) {
        halo += QStringLiteral("M%1 %2h%3v%4h%5z")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(-r.width())
                    .toLatin1();
    }

    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%1" height="%1" )"
                          R"(viewBox="0 0 %1 %1">)")
               .arg(svgSize)
               .toLatin1()
        + '\n';
    svg +=
        QStringLiteral(R"(  <linearGradient id="body" gradientUnits="userSpaceOnUse" x1="0" y1="%1" x2="0" y2="%2">)")
            .arg(l.body.top())
            .arg(l.body.top() + l.body.height())
            .toLatin1()
        + '\n';
    svg += "    <stop offset=\"0\" stop-color=\"" + hex(colours.bodyTop) + "\"/>\n";
    svg += "    <stop offset=\"1\" stop-color=\"" + hex(colours.bodyBottom) + "\"/>\n";
    svg += "  </linearGradient>\n";
    svg += "  <path fill=\"" + hex(colours.halo) + "\" fill-opacity=\"" + QByteArray::number(haloOpacity) + "\" d=\""
        + halo + "\"/>\n";
    svg += svgRect(l.box, hex(colours.outline));
    svg += svgRect(l.body, "url(#body)");
    svg += svgRect(l.slot, hex(colours.detail));
    svg += svgRect(l.lamp, hex(colours.lamp));
    svg += svgRect(l.cable, hex(colours.outline));
    svg += svgRect(l.line, hex(colours.outline));
    if (kind == Kind::Down) {
        svg += svgRect(l.badge, hex(colours.outline));
        svg += svgRect(l.badgeFill, hex(QColor(badgeRed)));
        svg += svgRect(l.badgeBar, hex(QColor(badgeMark)));
    }
    svg += "</svg>\n";
    return svg;
}

QIcon normal() { return iconOf(Kind::Normal); }
QIcon green() { return iconOf(Kind::Green); }
QIcon red() { return iconOf(Kind::Red); }
QIcon down() { return iconOf(Kind::Down); }

}
