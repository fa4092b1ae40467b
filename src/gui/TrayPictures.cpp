#include "gui/TrayPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace TrayPictures {

namespace {

struct Palette {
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
        return {QColor(0x0e, 0x4a, 0x12), QColor(0x9c, 0xf0, 0x9c), QColor(0x2f, 0xae, 0x3a), QColor(0x17, 0x6b, 0x1e),
                QColor(0xea, 0xff, 0xea)};
    case Kind::Red:
        return {QColor(0x5c, 0x0d, 0x0d), QColor(0xff, 0x9a, 0x9a), QColor(0xcc, 0x2a, 0x2a), QColor(0x7d, 0x16, 0x16),
                QColor(0xff, 0xe6, 0xe6)};
    case Kind::Normal:
        break;
    }
    return {QColor(0x3c, 0x3c, 0x3c), QColor(0xe6, 0xe6, 0xe6), QColor(0xa8, 0xa8, 0xa8), QColor(0x6e, 0x6e, 0x6e),
            QColor(0x22, 0xdd, 0x22)};
}

QIcon iconOf(Kind kind)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(draw(kind, size)));
    return icon;
}

}

QImage draw(Kind kind, int size)
{
    const Palette colours = paletteOf(kind);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // Drawn on a 16 x 16 grid of whole cells, so every size that is a
    // multiple of 16 stays sharp without antialiasing.
    QPainter painter(&image);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(Qt::NoPen);

    painter.fillRect(QRectF(1, 2, 14, 8), colours.outline);  // the box
    QLinearGradient body(0, 3, 0, 9);
    body.setColorAt(0, colours.bodyTop);
    body.setColorAt(1, colours.bodyBottom);
    painter.fillRect(QRectF(2, 3, 12, 6), body);
    painter.fillRect(QRectF(3, 6, 6, 1), colours.detail);  // front slot
    painter.fillRect(QRectF(11, 5, 2, 2), colours.lamp);
    painter.fillRect(QRectF(7, 10, 2, 2), colours.outline);   // cable down
    painter.fillRect(QRectF(0, 12, 16, 2), colours.outline);  // the line
    return image;
}

QIcon normal() { return iconOf(Kind::Normal); }
QIcon green() { return iconOf(Kind::Green); }
QIcon red() { return iconOf(Kind::Red); }

}
