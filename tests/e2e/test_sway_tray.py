# SPDX-License-Identifier: GPL-3.0-or-later
"""The tray on a Wayland desktop that cannot minimize: headless sway with waybar's tray, the program as a
Wayland client and under XWayland, the panel there from the start or coming later."""
import os
import shutil
import sys
import time
import unittest

from harness import EchoWatcher, Keepwire, TITLE, loopback_settings, main, uid_mapped, wait_for
from sway_desktop import AS_USER, SwayDesktop, chown_tree

SHELLS = {"wayland": "xdg_shell", "xcb": "xwayland"}  # Qt's platform -> how sway sees the window
ICON_DELAY = 3.0  # at most, from the moment the program is up or the panel is
START = 30  # a sanitized build among others in parallel may take long to come up


def report(text):
    print("  " + text, file=sys.stderr, flush=True)


class Session:
    """One sway desktop, an echo watcher and the runs of the program in it; all ended on leaving."""

    def __init__(self, panel=True):
        self.desktop = SwayDesktop()
        self.echoes = EchoWatcher()
        self.runs = []
        if panel:
            self.desktop.start_waybar()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for run in self.runs:
            code = run.proc.poll()
            errors = run.errors().strip()
            run.kill()
            report("%s, stderr: %r" % ("still running" if code is None else "exit %d" % code, errors))
        self.echoes.close()
        self.desktop.close()

    def keepwire(self, platform, **settings):
        if platform == "xcb":
            assert shutil.which("Xwayland"), "no Xwayland: the xwayland package is missing"
        home = self.desktop.path("keepwire")
        os.mkdir(home)
        run = Keepwire(self.desktop, home, env={"QT_QPA_PLATFORM": platform}, prefix=AS_USER)
        run.write_settings(loopback_settings(run.config, **settings))
        chown_tree(home)
        self.runs.append(run)
        return run.start()

    def window_shown(self):
        return self.desktop.visible(TITLE)

    def window_gone(self):
        return not self.desktop.windows(TITLE)

    def startup(self, run, up, icon=True):
        """Watches the program come up: when its window first showed, when its first echo went out and when
        the watcher first listed its item, each in seconds from its start, until all of up are seen and,
        with icon, the item too (given ICON_DELAY and a margin from then)."""
        seen = {}

        def look():
            if run.proc.poll() is not None:
                raise AssertionError("Keepwire ended (%s):\n%s" % (run.proc.returncode, run.errors()))
            now = time.monotonic() - run.started
            if "window" not in seen and self.window_shown():
                seen["window"] = now
            echoes = self.echoes.list()
            if "echo" not in seen and echoes:
                seen["echo"] = echoes[0][0] - run.started
            items = self.desktop.items()
            if "item" not in seen and items:
                seen["item"], seen["items"] = now, items
            return all(key in seen for key in up)

        try:
            wait_for(look, START, step=0.02, what="the program to come up")
            if icon:
                wait_for(lambda: look() and "item" in seen, ICON_DELAY + 2, step=0.02, what="the item")
        except AssertionError as e:
            raise AssertionError("%s; seen: %s\n%s" % (e, seen, run.errors()))
        return seen

    def end(self, test, run, how, item):
        """Ends the run the way a person would, and sees it end with the program's own code for that way."""
        if how == "close":  # the window's close, sway's kill binding
            out = self.desktop.run("swaymsg", '[title="^%s$"] kill' % TITLE)
            test.assertEqual(out.returncode, 0, out.stdout + out.stderr)
            code = 0
        else:  # E&xit from the tray menu, as a panel sends the click; the program's code for it is 1
            self.desktop.choose(item, "Exit")
            code = 1
        test.assertEqual(run.wait(START), code, run.errors())
        wait_for(lambda: item not in self.desktop.items(), 10, what="the icon to leave the panel")
        test.assertTrue(self.window_gone())
        for fault in ("Sanitizer", "runtime error"):
            test.assertNotIn(fault, run.errors())


class SwayTray(unittest.TestCase):
    def setUp(self):
        if not uid_mapped(65534):
            self.skipTest("sway refuses root and nobody does not exist in this user namespace; run the suite as root")

    def toggle(self, session, platform, item, shown):
        """Activate twice: the window goes from shown to gone from the tree (a hidden window is unmapped)
        and back, or the other way round. Prints how long each took."""
        for step in ("first", "second"):
            began = time.monotonic()
            session.desktop.activate(item)
            if shown:
                wait_for(session.window_gone, 10, what="the window to hide after the %s Activate" % step)
            else:
                wait_for(session.window_shown, 10, what="the window to show after the %s Activate" % step)
            shown = not shown
            if shown:
                self.assertEqual([node["shell"] for node in session.desktop.windows(TITLE)], [SHELLS[platform]])
            report("Activate -> %s in %.2f s" % ("shown" if shown else "hidden", time.monotonic() - began))

    def test_icon_from_the_start_and_activate_toggles_the_window(self):
        for platform in SHELLS:
            for minimized in ("0", "1"):
                with self.subTest(platform=platform, StartMinimized=minimized), Session() as session:
                    run = session.keepwire(platform, StartMinimized=minimized)
                    seen = session.startup(run, ("echo", "window") if minimized == "0" else ("echo",))
                    # Up: its window on screen or its first echo, whichever came first.
                    up = min(seen.get("window", START), seen["echo"])
                    report("%s StartMinimized=%s, from the start: window %s, first echo %.2f s, item %.2f s, "
                           "so %.2f s after the program was up" % (
                               platform, minimized, "%.2f s" % seen["window"] if "window" in seen else "never",
                               seen["echo"], seen["item"], seen["item"] - up))
                    self.assertLessEqual(seen["item"] - up, ICON_DELAY)
                    item = seen["items"][0]
                    self.assertEqual(session.desktop.item_property(item, "Title"), "Keepwire")
                    if minimized == "1":
                        self.assertNotIn("window", seen, "a window that starts in the tray never shows")
                        self.assertTrue(session.window_gone())
                    self.toggle(session, platform, item, shown=minimized == "0")

    def test_panel_coming_later_gets_the_icon(self):
        for platform in SHELLS:
            for minimized in ("0", "1"):
                with self.subTest(platform=platform, StartMinimized=minimized), Session(panel=False) as session:
                    run = session.keepwire(platform, StartMinimized=minimized)
                    seen = session.startup(run, ("echo", "window"), icon=False)
                    self.assertNotIn("item", seen)
                    time.sleep(max(0.0, run.started + 3 - time.monotonic()))
                    desktop = session.desktop
                    desktop.start_waybar()
                    item = wait_for(desktop.items, ICON_DELAY + 2, step=0.02, what="the item after the panel")[0]
                    registered = time.monotonic()
                    report("%s StartMinimized=%s, panel %.2f s after the start: it hosted %.2f s after it started, "
                           "item %.2f s after it started, %.2f s after it hosted" % (
                               platform, minimized, desktop.waybar_started - run.started,
                               desktop.waybar_hosting - desktop.waybar_started, registered - desktop.waybar_started,
                               registered - desktop.waybar_hosting))
                    self.assertLessEqual(registered - desktop.waybar_hosting, ICON_DELAY)
                    # Shown stays shown; one that started minimized, with nowhere to go then, is in the tray now.
                    if minimized == "0":
                        self.assertTrue(session.window_shown())
                    else:
                        wait_for(session.window_gone, 10, what="the minimized window to go into the tray")
                    self.toggle(session, platform, item, shown=minimized == "0")

    def test_ends_from_the_window_and_from_the_tray_menu(self):
        for platform in SHELLS:
            for how in ("close", "tray exit"):
                with self.subTest(platform=platform, how=how), Session() as session:
                    run = session.keepwire(platform, StartMinimized="0")
                    seen = session.startup(run, ("echo", "window"))
                    session.end(self, run, how, seen["items"][0])


if __name__ == "__main__":
    main()
