// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/TrayHostWatcher.h"

#include "gui/X11Server.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

#include <cstdlib>

namespace {

// Looks for a usable tray, by polling and by listening on the session bus, then emits one signal
// and stops. The poll timer and the bus signals all lead into look(), which settles at once on a
// registered D-Bus host but only starts the grace timer for an XEmbed tray. When that timer fires,
// either kind will do. m_found is tested before every settle(), so the signal goes out once.
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

// The first half minute at once a second (a panel starting at login), then
// every five seconds for the rest of the run.
constexpr int QuickPolls = 30;
constexpr int QuickPollMs = 1000;
constexpr int SlowPollMs = 5000;
// How long an XEmbed tray waits for a D-Bus host that may come with it.
constexpr int XEmbedGraceMs = 1500;

}

TrayHostWatcher::TrayHostWatcher(QObject* parent) : QObject(parent)
{
    m_watcherService.setConnection(QDBusConnection::sessionBus());
    m_watcherService.addWatchedService(WatcherService);
    m_watcherService.setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    connect(&m_watcherService, &QDBusServiceWatcher::serviceRegistered, this, [this] { look(); });
    // The host registers with the watcher after the watcher itself appears.
    QDBusConnection::sessionBus().connect(WatcherService, WatcherPath, WatcherService,
                                          QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(look()));

    m_pollTimer.setInterval(QuickPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        // The interval changes on the 30th tick alone, since setting it on a running timer starts
        // its period afresh.
        if (++m_polls == QuickPolls)
            m_pollTimer.setInterval(SlowPollMs);
        look();
    });
    m_xembedGraceTimer.setSingleShot(true);
    m_xembedGraceTimer.setInterval(XEmbedGraceMs);
    connect(&m_xembedGraceTimer, &QTimer::timeout, this, [this] {
        // Both are asked again because the tray may have gone during the grace. If so nothing
        // settles, and a later look() can start another grace.
        if (!m_found && (statusNotifierHostRegistered() || xembedTrayOwned()))
            settle();
    });
}

void TrayHostWatcher::start()
{
    look();
    if (!m_found)
        m_pollTimer.start();
}

void TrayHostWatcher::look()
{
    if (m_found)
        return;
    if (statusNotifierHostRegistered()) {
        settle();
        return;
    }
    // A running grace is left alone: restarted by each 1000 ms poll, its 1500 ms would never run
    // out while polling is quick.
    if (xembedTrayOwned() && !m_xembedGraceTimer.isActive())
        m_xembedGraceTimer.start();
}

void TrayHostWatcher::settle()
{
    m_found = true;
    m_pollTimer.stop();
    m_xembedGraceTimer.stop();
    emit trayAppeared();
}

bool TrayHostWatcher::statusNotifierHostRegistered() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    QDBusInterface properties(WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    // The call blocks this thread, so a watcher that does not answer holds it for a second at
    // most. An error or timeout then counts as no host.
    properties.setTimeout(1000);
    const QDBusReply<QDBusVariant> reply =
        properties.call(QStringLiteral("Get"), WatcherService, QStringLiteral("IsStatusNotifierHostRegistered"));
    return reply.isValid() && reply.value().variant().toBool();
}

bool TrayHostWatcher::xembedTrayOwned()
{
    xcb_connection_t* connection = X11Server::connection();
    if (!connection)
        return false;
    const xcb_atom_t selection = X11Server::existingAtom(connection, "_NET_SYSTEM_TRAY_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    // The reply is null if the request failed, which reads as no owner. It is ours to free, and
    // free() accepts null.
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}
