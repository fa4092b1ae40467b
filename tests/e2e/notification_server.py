# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop notification server on the session bus that records what it is asked to show.

Prints "ready" once it owns its name, then "notify JSON" for each Notify call, JSON holding the call's
arguments and the id it answered with, and "close ID" for each CloseNotification. Invoke(id, key) on
io.github.keepwire.Tests emits ActionInvoked as a click on the notice would."""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.last_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        if replaces_id:
            id = int(replaces_id)
        else:
            self.last_id += 1
            id = self.last_id
        record = {"app_name": str(app_name), "replaces_id": int(replaces_id), "app_icon": str(app_icon),
                  "summary": str(summary), "body": str(body), "actions": [str(a) for a in actions],
                  "hints": {str(k): (int(v) if isinstance(v, dbus.Byte) else str(v)) for k, v in hints.items()}, "expire_timeout": int(expire_timeout),
                  "id": id}
        print("notify " + json.dumps(record), flush=True)
        return dbus.UInt32(id)

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, id):
        print("close %d" % id, flush=True)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, id, action_key):
        pass

    # The tests' own: as a user's click on notice id would.
    @dbus.service.method("io.github.keepwire.Tests", in_signature="us")
    def Invoke(self, id, action_key):
        self.ActionInvoked(id, action_key)

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ["fake", "keepwire-tests", "1", "1.2"]


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus)
    server = Server(bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    sys.exit(main())
