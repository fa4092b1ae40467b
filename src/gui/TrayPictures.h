// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures: a little network device, a box above a line. The
// normal one is grey with a green lamp; the green and red ones colour the
// whole device for the tray's flash after a ping. The down one is the normal
// device with a red no-entry badge over its lamp's corner: a shape, not only
// a colour, sets it apart. A dark outline with a thin light halo round it
// keeps the shape readable on light and dark panels.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

#include <array>

namespace TrayPictures {

enum class Kind { Normal, Green, Red, Down };

// The sizes the tray icons hold, each drawn for itself: what panels ask for
// (16, 22, 24), their doubles on high-density screens, and 64.
inline constexpr std::array<int, 7> traySizes{16, 22, 24, 32, 44, 48, 64};

// One picture at size x size pixels (16 or more), every edge on a whole
// pixel. Needs no QGuiApplication, so build tools can use it.
QImage draw(Kind kind, int size);

// The same picture as an SVG document, for the icon theme's scalable size.
// Its geometry is the 256 px picture's, so rendered at a multiple of 32
// (64, 128, 256) it is that size's picture, edges on whole pixels.
QByteArray drawSvg(Kind kind);

// Icons holding the picture at each of traySizes.
QIcon normal();
QIcon green();
QIcon red();
QIcon down();

}
