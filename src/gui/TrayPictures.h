// The program's pictures: a little network device, a box above a line. The
// normal one is grey with a green lamp; the green and red ones colour the
// whole device for the tray's flash after a ping.
#pragma once

#include <QIcon>
#include <QImage>

namespace TrayPictures {

enum class Kind { Normal, Green, Red };

// One picture at size x size pixels, crisp at multiples of 16. Needs no
// QGuiApplication, so build tools can use it.
QImage draw(Kind kind, int size);

// Icons holding the 16 and 32 pixel pictures.
QIcon normal();
QIcon green();
QIcon red();

}
