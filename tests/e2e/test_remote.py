# SPDX-License-Identifier: GPL-3.0-or-later
"""Keepwire from the outside: its D-Bus interface and the command line that talks to it, a second process each."""
import json
import os
import re
import subprocess
import time
import xml.etree.ElementTree as ET

import dbus

import test_tray
from harness import KEEPWIRE, ROOT, E2ECase, SessionBus, loopback_settings, main, wait_for

NAME = "io.github.keepwire.keepwire"
PATH = "/io/github/keepwire/keepwire"
XML = os.path.join(ROOT, "data", NAME + ".xml")


class Remote(E2ECase):
    # The tray as test_tray finds and drives it; its tests are not taken along.
    tray_icon = test_tray.Tray.tray_icon
    icon_colour = test_tray.Tray.icon_colour
    menu = test_tray.Tray.menu
    _menu_open = test_tray.Tray._menu_open
    main_window_visible = test_tray.Tray.main_window_visible

    def setUp(self):
        super().setUp()
        self.bus = SessionBus()
        self.addCleanup(self.bus.close)
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus.address, LC_ALL="C.UTF-8", TZ="UTC",
                        ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
        # No display: the command line needs none.
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.connection = dbus.bus.BusConnection(self.bus.address)
        self.addCleanup(self.connection.close)

    def command(self, *args, env=None):
        return subprocess.run([KEEPWIRE] + list(args), env=env or self.env, capture_output=True, text=True,
                              timeout=30)

    def start(self, **settings):
        run = self.keepwire(env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address})
        run.write_settings(loopback_settings(run.config, **settings))
        run.start()
        run.window()
        wait_for(lambda: self.connection.name_has_owner(NAME), 10, what="the name on the bus")
        return run

    def saved_without_pause(self):
        """The settings file as a run that never paused leaves it."""
        run = self.start()
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        return run.read("KEEPWIRE.INI")

    def proxy(self):
        return self.connection.get_object(NAME, PATH)

    def properties(self):
        return self.proxy().GetAll(NAME, dbus_interface="org.freedesktop.DBus.Properties")

    def status(self):
        done = self.command("--status", "--json")
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def test_status_ping_pause_and_resume(self):
        saved = self.saved_without_pause()
        run = self.start()
        wait_for(lambda: self.status()["sentCount"] >= 1, 10, what="the first echo")
        done = self.command("--status")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout, r"^up, \d+\.\d ms to 127\.0\.0\.1, 0 failures in a row, up since \d\d:\d\d\n$")
        status = self.status()
        for key in ("active", "pausedUntil", "host", "lastResult", "lastRoundTripUs", "linkUp", "linkChangedAt",
                    "sentCount", "failuresInARow", "lossLastHour", "medianRoundTripUsLastHour", "text", "class"):
            self.assertIn(key, status)
        self.assertEqual((status["active"], status["pausedUntil"], status["host"], status["lastResult"]),
                         (True, 0, "127.0.0.1", "replied"))
        self.assertTrue(status["linkUp"])
        self.assertEqual(status["lossLastHour"], 0)
        self.assertGreater(status["medianRoundTripUsLastHour"], 0)
        self.assertAlmostEqual(status["linkChangedAt"], time.time(), delta=30)
        props = self.properties()
        self.assertEqual((bool(props["Active"]), str(props["LastResult"]), str(props["Host"])),
                         (True, "replied", "127.0.0.1"))
        self.assertEqual(int(props["SentCount"]), status["sentCount"])

        # Ping, by the command line and by the bus: an echo each, and its signal.
        monitor = subprocess.Popen(["dbus-monitor", "--address", self.bus.address,
                                    "type='signal',interface='%s'" % NAME], stdout=subprocess.PIPE, text=True)
        self.addCleanup(monitor.kill)
        time.sleep(0.5)  # the monitor's match is in place
        echoes = self.watcher.count()
        self.assertEqual(self.command("--ping").returncode, 0)
        wait_for(lambda: self.watcher.count() > echoes, 5, what="the echo of --ping")
        echoes = self.watcher.count()
        self.proxy().Ping(dbus_interface=NAME)
        wait_for(lambda: self.watcher.count() > echoes, 5, what="the echo of Ping()")
        wait_for(lambda: self.status()["sentCount"] >= 3, 5, what="the echoes counted")
        monitor.kill()
        signals = monitor.stdout.read()
        monitor.stdout.close()
        self.assertGreaterEqual(signals.count("member=EchoFinished"), 2, signals)
        self.assertIn('string "replied"', signals)

        self.assertEqual(self.command("--pause", "30m").returncode, 0)
        status = self.status()
        self.assertAlmostEqual(status["pausedUntil"], time.time() + 1800, delta=30)
        self.assertFalse(status["active"])
        self.assertEqual(status["class"], "paused")
        self.assertTrue(status["text"].startswith("paused until "), status["text"])
        self.assertFalse(bool(self.properties()["Active"]))
        echoes = self.watcher.count()
        self.assertEqual(self.command("--ping").returncode, 0)
        self.assertEqual(self.command("--resume").returncode, 0)
        status = self.status()
        self.assertEqual((status["pausedUntil"], status["active"]), (0, True))
        # The ping asked during the pause sent nothing.
        self.assertEqual(self.watcher.count(), echoes)

        # Writing Active: off, and on again ending a pause.
        self.proxy().Pause(dbus.UInt32(60), dbus_interface=NAME)
        self.assertGreater(self.status()["pausedUntil"], 0)
        self.proxy().Set(NAME, "Active", True, dbus_interface="org.freedesktop.DBus.Properties")
        self.assertEqual((self.status()["pausedUntil"], self.status()["active"]), (0, True))

        # Exit during a pause keeps the file as it was, and the next start does not pause.
        self.assertEqual(self.command("--pause", "2h").returncode, 0)
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        self.assertEqual(run.read("KEEPWIRE.INI"), saved)
        self.start()
        status = self.status()
        self.assertEqual((status["pausedUntil"], status["active"]), (0, True))

    def test_bad_arguments_are_refused(self):
        for args in (["--pause", "0"], ["--pause", "abc"], ["--pause", "-5"], ["--pause", "20000"],
                     ["--pause", "200h"], ["--pause", "1.5h"], ["--pause"], ["--json"], ["--ping", "--resume"],
                     ["--status", "extra"]):
            done = self.command(*args)
            self.assertEqual(done.returncode, 2, (args, done.stderr))
            self.assertTrue(done.stderr.startswith("keepwire: "), done.stderr)
            self.assertIn("keepwire --help", done.stderr)
        self.start()
        before = self.properties()
        for minutes in (0, 10081):
            with self.assertRaises(dbus.DBusException) as refused:
                self.proxy().Pause(dbus.UInt32(minutes), dbus_interface=NAME)
            self.assertEqual(refused.exception.get_dbus_name(), "org.freedesktop.DBus.Error.InvalidArgs")
            self.assertIn("give 1 to 10080 minutes", refused.exception.get_dbus_message())
        properties = "org.freedesktop.DBus.Properties"
        for what, call in (
                ("Pause of a text", lambda: self.connection.call_blocking(NAME, PATH, NAME, "Pause", "s", ("ten",))),
                ("Host written", lambda: self.proxy().Set(NAME, "Host", "elsewhere", dbus_interface=properties))):
            with self.assertRaises(dbus.DBusException, msg=what):
                call()
        # Active takes a boolean only: a text or a number is refused, nothing changed.
        for value in (dbus.String("false"), dbus.String(""), dbus.Int32(0), dbus.Byte(0), dbus.Double(0.0)):
            with self.assertRaises(dbus.DBusException, msg=repr(value)) as refused:
                self.proxy().Set(NAME, "Active", value, dbus_interface=properties)
            self.assertEqual(refused.exception.get_dbus_name(), "org.freedesktop.DBus.Error.InvalidArgs", repr(value))
            self.assertIn("Active takes a boolean", refused.exception.get_dbus_message())
            self.assertTrue(bool(self.properties()["Active"]), repr(value))
        after = self.properties()
        for key in ("Active", "PausedUntil", "Host"):
            self.assertEqual(after[key], before[key], key)

    def test_not_running(self):
        done = self.command("--status")
        self.assertEqual((done.returncode, done.stderr, done.stdout), (3, "keepwire: not running\n", ""))
        for args in (["--ping"], ["--pause", "1h"], ["--resume"], ["--show"], ["--status", "--json"]):
            self.assertEqual(self.command(*args).returncode, 3, args)
        no_bus = dict(self.env)
        no_bus.pop("DBUS_SESSION_BUS_ADDRESS")
        done = self.command("--status", env=no_bus)
        self.assertEqual(done.returncode, 3, done.stderr)
        self.assertTrue(done.stderr.startswith("keepwire: not running"), done.stderr)

    def test_the_running_instance_alone_owns_the_name_and_show_restores(self):
        run = self.start()
        daemon = dbus.Interface(self.connection.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
                                "org.freedesktop.DBus")
        self.assertEqual(daemon.GetConnectionUnixProcessID(NAME), run.proc.pid)
        second = self.keepwire(env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address})
        second.start()
        self.assertEqual(second.wait(), 0, second.errors())
        self.assertEqual(daemon.GetConnectionUnixProcessID(NAME), run.proc.pid)

        self.desktop.xdotool("windowminimize", run.window())
        wait_for(lambda: not self.main_window_visible(), 5, what="the window to go")
        self.assertEqual(self.command("--show").returncode, 0)
        wait_for(self.main_window_visible, 5, what="the window back")

    def test_tray_pause_submenu(self):
        saved = self.saved_without_pause()
        run = self.start()
        wait_for(lambda: self.watcher.count() >= 1, 10, what="the first echo")
        self.desktop.xdotool("windowminimize", run.window())
        wait_for(lambda: not self.main_window_visible(), 5, what="the window to go")
        self.menu("u")  # Pa&use
        time.sleep(0.3)
        self.desktop.xdotool("key", "h")  # 1 &hour
        wait_for(lambda: self.status()["pausedUntil"] > 0, 5, what="the pause")
        self.assertAlmostEqual(self.status()["pausedUntil"], time.time() + 3600, delta=30)
        wait_for(lambda: self.icon_colour() == "red", 3, what="the inactive picture")
        self.menu("a")  # &Active ends the pause
        wait_for(lambda: self.status()["pausedUntil"] == 0, 5, what="the pause to end")
        self.assertTrue(self.status()["active"])
        self.menu("u")
        time.sleep(0.3)
        self.desktop.xdotool("key", "1")  # &15 minutes
        wait_for(lambda: self.status()["pausedUntil"] > 0, 5, what="the second pause")
        self.menu("x")  # E&xit during the pause
        self.assertEqual(run.wait(), 1, run.errors())
        self.assertEqual(run.read("KEEPWIRE.INI"), saved)

    def test_introspection_is_the_interface_file(self):
        self.start()
        live = self.proxy().Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")

        def members(root):
            interface = [i for i in root.iter("interface") if i.get("name") == NAME]
            self.assertEqual(len(interface), 1)
            found = set()
            for element in interface[0]:
                args = tuple((a.get("type"), a.get("direction", "in" if element.tag == "method" else "out"))
                             for a in element.iter("arg"))
                found.add((element.tag, element.get("name"), element.get("type"), element.get("access"), args))
            return found

        self.assertEqual(members(ET.fromstring(live)), members(ET.parse(XML).getroot()))


    def test_restore_on_error_leaves_the_keyboard_where_it_is(self):
        run = self.keepwire(env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address})
        run.write_settings(loopback_settings(run.config, StartMinimized="1", Host="nowhere.invalid", Errors="0,1,1"))
        run.start()
        wait_for(lambda: self.command("--status").returncode == 0, 10, what="the running Keepwire on the bus")
        # The first failure brings the window up, from the tray or from the
        # start's wait for one: back into the tray.
        wait_for(self.main_window_visible, 10, what="the window up after the first failure")
        self.desktop.xdotool("windowminimize", self.desktop.titled()[0])
        wait_for(lambda: not self.main_window_visible(), 10, what="the window in the tray")
        self.tray_icon()
        # Another program has the focus, as an editor being typed into would.
        holder = subprocess.Popen(["xmessage", "-name", "holder", "-title", "holder", "typing here"],
                                  env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(holder.kill)
        window = wait_for(lambda: self.desktop.search("--onlyvisible", "--name", "^holder$"), 10,
                          what="the other program's window")[0]
        self.desktop.xdotool("windowactivate", "--sync", window)
        self.assertEqual(self.command("--ping").returncode, 0)
        wait_for(self.main_window_visible, 10, what="the window back after the failure")
        end = time.monotonic() + 1.5
        while time.monotonic() < end:  # a desktop may hand the focus over a moment later
            self.assertEqual(self.desktop.xdotool("getactivewindow"), window)
            time.sleep(0.1)
        run.kill()

if __name__ == "__main__":
    main()
