// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/X11Server.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace X11Server {

xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t existingAtom(xcb_connection_t* connection, const QByteArray& name)
{
    // The 1 asks for an existing atom only, so the server creates none for an unknown name. The
    // call waits for the answer; a protocol error yields a null reply, which ends as
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void mapNormally(xcb_window_t window)
{
    xcb_connection_t* x = connection();
    if (!x)
        return;
    // WM_HINTS (ICCCM 4.1.2.4): flags, input, initial_state, then six more.
    constexpr std::uint32_t StateHint = 1U << 1;
    constexpr std::uint32_t NormalState = 1;
    // Starts at zero, so a window without WM_HINTS ends up with the state flag and nothing else
    // set.
    std::array<std::uint32_t, 9> hints{};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, hints.size()), nullptr);
    if (reply && reply->format == 32) {
        // Copies at most 36 bytes, the size of nine 32-bit fields; a shorter property leaves the
        // remaining fields zero.
        const auto length =
            std::min<std::size_t>(static_cast<std::size_t>(xcb_get_property_value_length(reply)), sizeof hints);
        std::memcpy(hints.data(), xcb_get_property_value(reply), length);
    }
    std::free(reply);
    // The flag is added to those already read, so the window's other hints stay valid when the
    // whole property is replaced below.
    hints[0] |= StateHint;
    hints[2] = NormalState;
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(),
                        hints.data());
}

}
