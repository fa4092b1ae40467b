# SPDX-License-Identifier: GPL-3.0-or-later
"""Desktop notices when the link goes down and comes back, through a recording notification server."""
import json
import os
import time

import dbus

from harness import BusPeer, E2ECase, SessionBus, hosts_map, loopback_settings, main, use_hosts, wait_for

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notification_server.py")
CONF = "[Notices]\nLinkDownAndUp=true\n"


class NotificationServer(BusPeer):
    """notification_server.py on the bus; its Notify calls are collected as they come."""

    def __init__(self, bus):
        super().__init__(bus, SERVER, "the notification server")

    def calls(self):
        return [json.loads(line[len("notify "):]) for line in list(self.lines) if line.startswith("notify ")]


class Notifications(E2ECase):
    tray = False

    def setUp(self):
        super().setUp()
        self.bus = SessionBus()
        self.addCleanup(self.bus.close)
        self.addCleanup(use_hosts, hosts_map())

    def server(self):
        server = NotificationServer(self.bus)
        self.addCleanup(server.close)
        return server

    def start(self, notices, **settings):
        run = self.keepwire(env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address})
        run.write_settings(loopback_settings(run.config, **settings))
        if notices:
            with open(os.path.join(run.config, "keepwire.conf"), "w") as f:
                f.write(CONF)
        return run.start()

    def test_link_down_updated_in_place_then_up_again(self):
        server = self.server()
        run = self.start(True, Host="nowhere.invalid")
        run.window()
        first = wait_for(lambda: server.calls(), 10, what="the link down notice")[0]
        self.assertEqual(first["app_name"], "Keepwire")
        self.assertEqual(first["app_icon"], "keepwire")
        self.assertEqual(first["hints"].get("desktop-entry"), "keepwire")
        self.assertEqual(first["replaces_id"], 0)
        self.assertEqual(first["summary"], "Link down")
        self.assertIn("nowhere.invalid", first["body"])
        self.assertIn("Last success: never", first["body"])
        self.assertEqual(first["hints"].get("urgency"), 1)
        self.assertEqual(first["actions"][0], "default")
        shown = first["id"]

        for failures in (2, 3):
            run.ping_by_apply(lambda: len(server.calls()) >= failures)
            update = server.calls()[-1]
            self.assertEqual(update["replaces_id"], shown)
            self.assertEqual(update["summary"], "Link down")
            self.assertIn("Failed pings: %d." % failures, update["body"])

        # The name now leads to loopback: the echo is answered.
        use_hosts(dict(hosts_map(), **{"nowhere.invalid": "127.0.0.1"}))
        run.ping_by_apply(lambda: len(server.calls()) >= 4)
        up = server.calls()[-1]
        self.assertEqual(up["replaces_id"], shown)
        self.assertEqual(up["summary"], "Link up again")
        self.assertIn("nowhere.invalid answers again", up["body"])
        self.assertIn("3 failed pings", up["body"])
        self.assertEqual(up["hints"].get("urgency"), 0)
        self.assertEqual(len(server.calls()), 4, server.calls())
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        # Left on the desktop, it would tell of a program no longer there.
        wait_for(lambda: "close %d" % shown in server.lines, 5, what="the notice closed")

    def test_a_click_on_the_notice_restores_the_window(self):
        server = self.server()
        run = self.start(True, Host="nowhere.invalid")
        window = run.window()
        notice = wait_for(lambda: server.calls(), 10, what="the link down notice")[-1]
        run.desktop.xdotool("windowminimize", window)
        wait_for(lambda: not run.desktop.titled(), 5, what="the window to go")
        tests = dbus.Interface(dbus.bus.BusConnection(self.bus.address).get_object(
            "org.freedesktop.Notifications", "/org/freedesktop/Notifications"), "io.github.keepwire.Tests")
        # Another notice's click, and another action, are not ours.
        tests.Invoke(dbus.UInt32(notice["id"] + 100), "default")
        tests.Invoke(dbus.UInt32(notice["id"]), "other")
        time.sleep(0.5)
        self.assertFalse(run.desktop.titled())
        tests.Invoke(dbus.UInt32(notice["id"]), "default")
        wait_for(lambda: run.desktop.titled(), 5, what="the window back")

    def test_settings_file_is_the_same_with_the_box_on_or_off(self):
        server = self.server()
        run = self.start(False)
        conf = os.path.join(run.config, "keepwire.conf")
        run.window()
        wait_for(lambda: self.watcher.count() >= 1, 10, what="the first echo")
        # The file as Apply saves it with the box off, as it has always been.
        echoes = self.watcher.count()
        run.ping_by_apply(lambda: self.watcher.count() > echoes)
        saved = run.read("KEEPWIRE.INI")
        self.assertNotIn(b"Notices", saved)
        run.keys("alt+t")  # to Notices, by its tab's key
        for on in (True, False):
            echoes = self.watcher.count()
            for attempt in range(5):
                run.keys("alt+n", "alt+a")
                try:
                    wait_for(lambda: self.watcher.count() > echoes, 3, what="the ping of Apply")
                    break
                except AssertionError:
                    if attempt == 4:
                        raise
                    run.keys("alt+n")  # Apply was not lit yet: the box back as it was
            self.assertEqual(run.read("KEEPWIRE.INI"), saved)
            with open(conf) as f:
                self.assertIn("LinkDownAndUp=%s" % ("true" if on else "false"), f.read())
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        self.assertEqual(run.read("KEEPWIRE.INI"), saved)
        # Every echo answered: no notice at all.
        self.assertEqual(server.calls(), [])

    def test_no_server_on_the_bus_blocks_nothing(self):
        run = self.start(True, Host="nowhere.invalid", LogToFile="1")
        run.window()
        wait_for(lambda: "desktop notices cannot be shown" in run.errors(), 10, what="the note on standard error")
        # The window still answers, and the next failure goes its way.
        run.ping_by_apply(lambda: self.failures_logged(run) >= 2)
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        self.assertEqual(run.errors().count("desktop notices cannot be shown"), 1, run.errors())

    def failures_logged(self, run):
        try:
            return run.read("Keepwire.log").count(b"nowhere.invalid")
        except FileNotFoundError:
            return 0

if __name__ == "__main__":
    main()
