// SPDX-License-Identifier: GPL-3.0-or-later
// The few questions the program asks the X server itself, where Qt has no
// call for them.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace X11Server {

// The program's connection, or null when it does not run on X11.
xcb_connection_t* connection();
// The atom of that name, or XCB_ATOM_NONE if the server has none yet.
xcb_atom_t existingAtom(xcb_connection_t* connection, const QByteArray& name);
// The next map of this unmapped window is a normal one, whatever initial
// state its WM_HINTS asked for before. Nothing off X11.
void mapNormally(xcb_window_t window);

}
