// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/DesktopMinimizing.h"

#include "gui/X11Server.h"

#include <QGuiApplication>

#include <cstdlib>

namespace {

bool waylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0
        || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool windowManagerListsHidden(xcb_connection_t* connection)
{
    const xcb_atom_t supported = X11Server::existingAtom(connection, "_NET_SUPPORTED");
    const xcb_atom_t hidden = X11Server::existingAtom(connection, "_NET_WM_STATE_HIDDEN");
    if (supported == XCB_ATOM_NONE || hidden == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Window managers list a few dozen atoms; 4096 is far beyond any.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool listed = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !listed; ++i)
            listed = atoms[i] == hidden;
    }
    std::free(reply);
    return listed;
}

}

DesktopMinimizing detectDesktopMinimizing()
{
    if (waylandSession())
        return DesktopMinimizing::Unreported;
    if (xcb_connection_t* connection = X11Server::connection())
        return windowManagerListsHidden(connection) ? DesktopMinimizing::Reported : DesktopMinimizing::Unreported;
    // No window manager to ask (offscreen, VNC): window states are as set.
    return DesktopMinimizing::Reported;
}
