# SPDX-License-Identifier: GPL-3.0-or-later
"""The tray on a real Xfce desktop: xfwm4 and xfce4-panel's status tray, there before Keepwire or coming later."""
import os
import shutil
import sys
import tempfile
import time
import unittest

from harness import Keepwire, loopback_settings, main, wait_for
from xfce_desktop import XfceDesktop

PANEL_LATE = 3.0  # seconds after Keepwire starts
TRAY_DELAY = 3.0  # how soon after the panel a minimized window must be in its tray

# What each run saw and when, for the table printed at the end.
TIMES = []


class XfceTray(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="keepwire-xfce.")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.desktop = XfceDesktop(os.path.join(self.root, "session"))
        self.addCleanup(self.desktop.close)
        # A desktop that minimizes: the icon only comes with a minimized window.
        supported = self.desktop.x_client("xprop", "-root", "_NET_SUPPORTED").stdout
        self.assertIn("_NET_WM_STATE_HIDDEN", supported)
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.kill()

    def start(self, **settings):
        self.run_ = Keepwire(self.desktop, os.path.join(self.root, "keepwire"))
        self.run_.write_settings(loopback_settings(self.run_.config, **settings))
        return self.run_.start()

    def since(self, start):
        return round(time.monotonic() - start, 2)

    def windows(self):
        return [int(w) for w in self.desktop.titled(visible=False)]

    def shown(self):
        listed = self.desktop.client_list()
        return any(self.desktop.mapped(w) and w in listed for w in self.windows())

    def describe(self):
        """The program's windows and items as the desktop sees them, for a failure's message."""
        listed = self.desktop.client_list()
        lines = ["items: %s" % self.desktop.items()]
        for w in self.windows():
            lines.append("window 0x%x: mapped %s, listed %s, %s %s" % (
                w, self.desktop.mapped(w), w in listed, self.desktop.window_property(w, "WM_STATE").strip(),
                self.desktop.window_property(w, "_NET_WM_STATE").strip()))
        return "\n".join(lines)

    def await_state(self, predicate, timeout, what):
        try:
            wait_for(predicate, timeout, what=what)
        except AssertionError as e:
            raise AssertionError("%s\n%s" % (e, self.describe())) from None

    def minimized(self):
        """An ordinary minimized window: iconic, on the task list, not in the tray."""
        listed = self.desktop.client_list()
        for w in self.windows():
            if w in listed and "Iconic" in self.desktop.window_property(w, "WM_STATE"):
                return "SKIP_TASKBAR" not in self.desktop.window_property(w, "_NET_WM_STATE")
        return False

    def in_tray(self):
        """Unmapped and off the task list, with the item registered."""
        listed = self.desktop.client_list()
        gone = all(not self.desktop.mapped(w) and w not in listed for w in self.windows())
        return gone and bool(self.desktop.items())

    def icon_on_panel(self):
        """The item drawn at the panel's right end: its box once two screenshots agree."""
        def settled():
            first = self.desktop.tray_icons()
            time.sleep(0.2)
            return first and first == self.desktop.tray_icons() and first[0]
        return wait_for(settled, 10, what="the icon on the panel")

    def restore(self, how):
        if how == "click":
            x0, y0, x1, y1 = self.icon_on_panel()
            self.desktop.xdotool("mousemove", str((x0 + x1) // 2), str((y0 + y1) // 2), "click", "1")
        else:
            self.desktop.activate(self.desktop.items()[0])

    def check_run(self, panel_first, start_minimized, how):
        times = {"order": "panel first" if panel_first else "panel %gs later" % PANEL_LATE,
                 "StartMinimized": start_minimized}
        TIMES.append(times)
        if panel_first:
            times["panel ready"] = round(self.desktop.start_panel(), 2)
        run = self.start(StartMinimized=start_minimized)

        since, event = run.started, "start"
        if start_minimized == "0":
            window = run.window(timeout=30)
            times["window shown"] = self.since(run.started)
            if panel_first:
                # Shown, and no icon while it is: neither on the bus nor on the panel.
                end = time.monotonic() + 1.5
                while time.monotonic() < end:
                    self.assertEqual(self.desktop.items(), [])
                    time.sleep(0.1)
                self.assertEqual(self.desktop.tray_icons(), [])
            since, event = time.monotonic(), "minimize"
            self.desktop.xdotool("windowminimize", window)

        goal, reached = ("in tray", self.in_tray) if panel_first else ("minimized", self.minimized)

        def reached_and_never_shown():
            # Watched all the way, so a window shown and hidden again is caught too.
            if start_minimized == "1":
                self.assertFalse(self.shown(), "a start minimized window showed")
            return reached()
        self.await_state(reached_and_never_shown, 30, what="the window " + goal)
        times["%s -> %s" % (event, goal)] = self.since(since)

        if not panel_first:
            self.assertEqual(self.desktop.items(), [])
            time.sleep(max(0.0, run.started + PANEL_LATE - time.monotonic()))
            times["panel ready"] = round(self.desktop.start_panel(), 2)
            ready = time.monotonic()
            self.await_state(self.in_tray, 15, what="the window to move into the tray")
            times["panel -> in tray"] = self.since(ready)
            self.assertLess(times["panel -> in tray"], TRAY_DELAY)

        in_tray = time.monotonic()
        self.icon_on_panel()
        times["then icon drawn"] = self.since(in_tray)
        clicked = time.monotonic()
        self.restore(how)
        self.await_state(self.shown, 10, what="the window after %s" % how)
        times[how + " -> shown"] = self.since(clicked)
        self.await_state(lambda: not self.desktop.items(), 10, what="the icon to go with the window back")
        wait_for(lambda: not self.desktop.tray_icons(), 10, what="the panel to drop the icon")
        times["icon gone"] = self.since(clicked)

        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def test_item_title_names_the_program(self):
        self.desktop.start_panel()
        self.start(StartMinimized="1")
        item = wait_for(self.desktop.items, 30, what="the item")[0]
        self.assertEqual(str(self.desktop.item_property(item, "Title")), "Keepwire")


# One run per row: (the panel before Keepwire, StartMinimized, how the window comes back).
CASES = [(True, "0", "click"), (True, "1", "activate"), (False, "0", "activate"), (False, "1", "click")]
for _first, _minimized, _how in CASES:
    setattr(XfceTray, "test_panel_%s_start_minimized_%s_%s" % ("first" if _first else "late", _minimized, _how),
            lambda self, f=_first, m=_minimized, h=_how: self.check_run(f, m, h))


def tearDownModule():
    print("\nxfce4-panel 4.18 + xfwm4, seconds:", file=sys.stderr)
    for row in TIMES:
        print("  " + "; ".join("%s %s" % item for item in row.items()), file=sys.stderr)


if __name__ == "__main__":
    main()
