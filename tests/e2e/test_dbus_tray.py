# SPDX-License-Identifier: GPL-3.0-or-later
"""The D-Bus tray as today's panels offer it: present at start, coming later, restarting, or not there at all;
the tool tip a panel reads."""
import os
import re
import subprocess
import time

from harness import BusPeer, E2ECase, SessionBus, loopback_settings, main, wait_for

WATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sni_watcher.py")


class Watcher(BusPeer):
    """sni_watcher.py on the bus."""

    def __init__(self, bus):
        super().__init__(bus, WATCHER, "the watcher")

    def items(self):
        return [line.split()[1:] for line in self.lines if line.startswith("item ")]


class DBusTray(E2ECase):
    tray = False  # no XEmbed tray: the D-Bus watcher is the only one

    def setUp(self):
        super().setUp()
        self.bus = SessionBus()
        self.addCleanup(self.bus.close)

    def sni_watcher(self):
        watcher = Watcher(self.bus)
        self.addCleanup(watcher.close)
        return watcher

    def start(self, **settings):
        run = self.keepwire(env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address})
        run.write_settings(loopback_settings(run.config, **settings))
        return run.start()

    def main_window_visible(self):
        return bool(self.desktop.titled())

    def activate(self, item):
        service, path = item
        subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + service, path,
                        "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"],
                       env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus.address), check=True, timeout=10)

    def test_watcher_at_start_hides_a_start_minimized_window_into_it(self):
        watcher = self.sni_watcher()
        run = self.start(StartMinimized="1")
        wait_for(watcher.items, 10, what="the item to register")
        wait_for(lambda: self.watcher.count() >= 1, 10, what="the first echo")
        self.assertFalse(self.main_window_visible())
        self.activate(watcher.items()[0])
        wait_for(self.main_window_visible, 10, what="the window after Activate")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def tool_tip(self, item):
        """The item's tool tip title, as a panel reads it."""
        service, path = item
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=" + service, path,
                              "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierItem",
                              "string:ToolTip"],
                             env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus.address), check=True, timeout=10,
                             capture_output=True, text=True).stdout
        # The struct's strings in order: icon name, title, text.
        return re.findall(r'string "((?:[^"\\]|\\.)*)"', out, re.S)[1]

    def test_tool_tip_tells_since_when_no_answer_came(self):
        watcher = self.sni_watcher()
        before = time.localtime()
        run = self.start(StartMinimized="1", Host="nowhere.invalid")
        wait_for(watcher.items, 10, what="the item to register")
        item = watcher.items()[0]
        # The first ping, a second after the start, cannot resolve its host.
        wait_for(lambda: "\n" in self.tool_tip(item), 10, what="the tool tip's second line")
        after = time.localtime()
        said = {"Keepwire - Active\nNo answer since " + time.strftime("%H:%M", t) for t in (before, after)}
        self.assertIn(self.tool_tip(item), said)
        run.kill()

    def window_known(self):
        return bool(self.desktop.titled(visible=False))

    def test_watcher_coming_later_gets_the_icon_and_the_minimized_window(self):
        run = self.start()
        window = run.window()
        self.desktop.xdotool("windowminimize", window)
        # Written once the window is minimized with nowhere to hide: the watcher comes after that.
        wait_for(lambda: "no system tray yet" in run.errors(), 10, what="the note on standard error")
        watcher = self.sni_watcher()
        wait_for(watcher.items, 10, what="the item, soon after the watcher")
        # Minimized while there was no tray: now hidden into it.
        wait_for(lambda: not self.main_window_visible(), 10, what="the window to go into the tray")
        self.activate(watcher.items()[0])
        wait_for(self.main_window_visible, 10, what="the window after Activate")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def test_watcher_restarting_is_followed(self):
        first = self.sni_watcher()
        run = self.start(StartMinimized="1")
        wait_for(first.items, 10, what="the item to register")
        first.close()
        second = self.sni_watcher()
        wait_for(second.items, 10, what="the item to register again")
        self.activate(second.items()[0])
        wait_for(self.main_window_visible, 10, what="the window after Activate")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def test_no_tray_at_all_leaves_the_window_reachable(self):
        run = self.start(StartMinimized="1")
        wait_for(lambda: self.watcher.count() >= 1, 10, what="the first echo")
        # Started minimized with nowhere to hide: an ordinary minimized window, once no tray came
        # within a moment.
        wait_for(self.window_known, 10, what="the minimized window")
        # Written just after the window is made, so it may come a moment after X knows the window.
        wait_for(lambda: "no system tray yet" in run.errors(), 5, what="the note on standard error")
        self.desktop.xdotool("windowactivate", self.desktop.titled(visible=False)[0])
        wait_for(self.main_window_visible, 10, what="the window")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())


if __name__ == "__main__":
    main()
