# SPDX-License-Identifier: GPL-3.0-or-later
"""The tray as a person meets it: minimize, the flash, the menu, start minimized, a cue on the sound device."""
import os
import subprocess
import sys
import time

from harness import TITLE, E2ECase, loopback_settings, main, wait_for

PYFTPD = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "update", "pyftpd.py")


def ignore_echoes(ignore):
    """Whether loopback answers echo requests in this namespace."""
    with open("/proc/sys/net/ipv4/icmp_echo_ignore_all", "w") as f:
        f.write("1" if ignore else "0")


class Tray(E2ECase):
    def tray_icon(self):
        """The tray icon's window: the program's small window inside the tray."""
        def find():
            for window in self.desktop.search("--class", "keepwire"):
                g = self.desktop.geometry(window)
                if g["WIDTH"] <= 32 and g["HEIGHT"] <= 32:
                    return window, g
            return None
        return wait_for(find, 10, what="the tray icon")

    def icon_colour(self):
        """'green', 'red', 'down' or 'normal' from the icon's pixels on screen: green or red over a quarter of it
        is a flash or pinging off; a red patch of a twentieth or more, the link down."""
        _, g = self.tray_icon()
        _, _, pixel = self.desktop.screenshot()
        counts = {"green": 0, "red": 0}
        for y in range(g["Y"], g["Y"] + g["HEIGHT"]):
            for x in range(g["X"], g["X"] + g["WIDTH"]):
                r, gr, b = pixel(x, y)
                if gr > r + 40 and gr > b + 40:
                    counts["green"] += 1
                elif r > gr + 40 and r > b + 40:
                    counts["red"] += 1
        area = g["WIDTH"] * g["HEIGHT"]
        for colour, n in counts.items():
            if n > area // 4:
                return colour
        return "down" if counts["red"] >= area // 20 else "normal"

    def menu(self, key):
        # A click that lands while the tray is still settling its icons is
        # lost; like a person, click again when no menu comes.
        for attempt in range(3):
            window, _ = self.tray_icon()
            self.desktop.xdotool("mousemove", "--window", window, "8", "8", "click", "3")
            try:
                wait_for(self._menu_open, 2, what="the tray menu")
                break
            except AssertionError:
                if attempt == 2:
                    raise
        time.sleep(0.2)
        self.desktop.xdotool("key", key)

    def _menu_open(self):
        for window in self.desktop.search("--onlyvisible", "--class", "keepwire"):
            g = self.desktop.geometry(window)
            if g["HEIGHT"] > 60 and g["WIDTH"] < 400 and self.desktop.xdotool("getwindowname", window, check=False) != TITLE:
                return True
        return False

    def main_window_visible(self):
        return bool(self.desktop.titled())

    def test_minimize_flash_menu_and_exit(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config))
        run.start()
        window = run.window()
        wait_for(lambda: self.watcher.count() == 1, 6, what="the first echo")
        time.sleep(1.3)  # the first flash, about a second from its echo, is over

        self.desktop.xdotool("windowminimize", window)
        wait_for(lambda: not self.main_window_visible(), 5, what="the window to go")
        self.assertEqual(self.icon_colour(), "normal")

        self.menu("p")  # &Ping
        wait_for(lambda: self.watcher.count() == 2, 3, what="the echo of Ping")
        wait_for(lambda: self.icon_colour() == "green", 0.9, step=0.02, what="the green flash")
        # About a second after the ping; the rest is the time a screenshot takes.
        wait_for(lambda: self.icon_colour() == "normal", 2, what="the flash to end")

        self.menu("a")  # &Active: pinging off
        wait_for(lambda: self.icon_colour() == "red", 3, what="the red picture")
        self.menu("p")
        time.sleep(0.3)  # a right-click this soon after the menu closed is lost

        self.menu("b")  # A&bout
        wait_for(self.main_window_visible, 5, what="the window to come back")
        # About was handled after Ping: an echo of that Ping would be on the wire by now.
        self.assertEqual(self.watcher.count(), 2)

        self.desktop.xdotool("windowminimize", run.window())
        wait_for(lambda: not self.main_window_visible(), 5, what="the window to go")
        self.menu("x")  # E&xit
        self.assertEqual(run.wait(), 1, run.errors())
        self.assertIn(b"\r\nEnabled=0\r\n", run.read("KEEPWIRE.INI"))

    def test_the_icon_at_rest_tells_the_link_is_down_until_an_answer(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, StartMinimized="1"))
        run.start()
        wait_for(lambda: self.watcher.count() == 1, 6, what="the first echo")
        wait_for(lambda: self.icon_colour() == "normal", 3, what="the icon at rest")

        # Loopback leaves the next echo unanswered: red flash, then the down picture, not pinging off's.
        ignore_echoes(True)
        self.addCleanup(ignore_echoes, False)
        self.menu("p")  # &Ping
        wait_for(lambda: self.watcher.count() == 2, 3, what="the unanswered echo")
        # After the echo's time-out, three seconds at start.
        wait_for(lambda: self.icon_colour() == "red", 6, step=0.02, what="the red flash")
        wait_for(lambda: self.icon_colour() == "down", 3, what="the down picture")

        ignore_echoes(False)
        self.menu("p")
        wait_for(lambda: self.watcher.count() == 3, 3, what="the answered echo")
        wait_for(lambda: self.icon_colour() == "green", 2, step=0.02, what="the green flash")
        wait_for(lambda: self.icon_colour() == "normal", 3, what="the normal picture")
        self.menu("x")  # E&xit
        self.assertEqual(run.wait(), 1, run.errors())

    def test_window_answers_during_an_unanswered_ping(self):
        # Loopback leaves echoes unanswered in this namespace, for this test.
        ignore_echoes(True)
        self.addCleanup(ignore_echoes, False)
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, TimeOut="30"))
        run.start()
        window = run.window()
        wait_for(lambda: self.watcher.count() == 1, 6, what="the first echo")
        sent = self.watcher.list()[0][0]

        # While the echo waits out its 30 s, the window goes into the tray,
        # comes back at a click on the icon, and Exit ends the program.
        self.desktop.xdotool("windowminimize", window)
        wait_for(lambda: not self.main_window_visible(), 5, what="the window to go into the tray")
        icon, _ = self.tray_icon()
        self.desktop.xdotool("mousemove", "--window", icon, "8", "8", "click", "1")
        wait_for(self.main_window_visible, 5, what="the window to come back")
        run.keys("alt+x")
        self.assertEqual(run.wait(5), 0, run.errors())
        self.assertLess(time.monotonic() - sent, 15, "the window waited for the echo")
        self.assertEqual(self.watcher.count(), 1)

    def test_no_sound_device_never_stops_the_record(self):
        no_cards = os.path.join(self.home, "alsa.conf")  # an ALSA without any card
        open(no_cards, "w").close()
        run = self.keepwire(env={"SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": no_cards})
        run.write_wave("ding.wav")
        run.write_settings(loopback_settings(run.config, StartMinimized="1", LogToFile="1",
                                             SuccessWav='1,"ding.wav"'))
        run.start()
        wait_for(lambda: self.watcher.count() == 1, 6, what="the first echo")
        for n in (2, 3, 4):
            self.menu("p")  # &Ping
            wait_for(lambda: self.watcher.count() == n, 3, what="echo %d" % n)
            time.sleep(0.3)  # a right-click this soon after the menu closed is lost
        wait_for(lambda: run.read("Keepwire.log").count(b"Sent to host.") == 4, 5, what="the fourth logged echo")
        # The window sits in the tray: what shows under the title is the report.
        self.assertEqual(len(self.desktop.titled()), 1)
        self.menu("x")  # E&xit
        self.assertEqual(run.wait(), 1, run.errors())

    def assert_box_above_the_window(self):
        """The window and one report box are on screen; the box belongs to the window, lies above it and is drawn."""
        shown = wait_for(lambda: (lambda found: found if len(found) == 2 else None)(
            self.desktop.titled()), 15, what="the window and the box")
        sizes = {w: self.desktop.geometry(w)["WIDTH"] * self.desktop.geometry(w)["HEIGHT"] for w in shown}
        window, box = sorted(shown, key=sizes.get, reverse=True)

        def stacking():
            out = self.desktop.x_client("xprop", "-root", "_NET_CLIENT_LIST_STACKING").stdout
            return [int(w, 16) for w in out.split("#", 1)[-1].replace(",", " ").split()]
        wait_for(lambda: {int(box), int(window)} <= set(stacking()), 5, what="both in the stacking order")

        def active():
            out = self.desktop.x_client("xprop", "-root", "_NET_ACTIVE_WINDOW").stdout
            return int(out.split("#", 1)[-1].split(",")[0], 16) if "#" in out else 0
        # The window raises itself as it is activated: the order counts after that.
        wait_for(lambda: active() in (int(box), int(window)), 5, what="the window or the box to be active")
        order = stacking()
        self.assertGreater(order.index(int(box)), order.index(int(window)), "the box opened beneath the window")
        # It belongs to the window, so the desktop keeps it above, and it is drawn on screen, not left black.
        transient = self.desktop.x_client("xprop", "-id", box, "WM_TRANSIENT_FOR").stdout
        self.assertIn(hex(int(window)), transient)
        g = self.desktop.geometry(box)

        def drawn():
            _, _, pixel = self.desktop.screenshot()
            return pixel(g["X"] + g["WIDTH"] // 2, g["Y"] + g["HEIGHT"] - 8) != (0, 0, 0)
        wait_for(drawn, 5, what="the box drawn on screen")

    def test_a_box_at_start_opens_above_the_window(self):
        no_cards = os.path.join(self.home, "alsa.conf")
        open(no_cards, "w").close()
        run = self.keepwire(env={"SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": no_cards})
        run.write_wave("ding.wav")
        run.write_settings(loopback_settings(run.config, StartWav='1,"ding.wav"'))
        run.start()
        self.assert_box_above_the_window()
        run.kill()

    def test_check_from_the_tray_fetches_the_version(self):
        # The check, loaded with the network library at its first use, against a real server on loopback.
        served = os.path.join(self.home, "ftp")
        os.makedirs(served)
        with open(os.path.join(served, "keepwire.ver"), "w") as f:
            f.write("Keepwire 2.3 is out\r\n")
        log = os.path.join(self.home, "ftp.log")
        server = subprocess.Popen([sys.executable, PYFTPD, "--root", served, "--user", "kw", "--password", "pw",
                                   "--log", log], stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.wait, 5)
        self.addCleanup(server.terminate)
        port = int(server.stdout.readline().split()[1])
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, StartMinimized="1"))
        with open(os.path.join(run.config, "update.conf"), "w") as f:
            f.write("host=127.0.0.1\nuser=kw\npassword=pw\nport=%d\n" % port)
        os.chmod(os.path.join(run.config, "update.conf"), 0o600)
        run.start()
        self.tray_icon()
        self.menu("Down")  # &Active
        self.desktop.xdotool("key", "Down", "Down", "Down", "Down", "Return")  # Pa&use, &Ping, &Restore, Check for latest version
        commands = lambda: open(log).read().split("\n") if os.path.exists(log) else []
        wait_for(lambda: "QUIT" in commands(), 20, what="the check to fetch the file and log out")
        self.assertIn("RETR keepwire.ver", commands())
        # Back on screen, and no report: one window of that title once the
        # progress dialog, which a failure's report replaces, has closed.
        run.window()
        wait_for(lambda: not self.desktop.search("--onlyvisible", "--name", "^Keepwire$"), 10,
                 what="the progress dialog to close")
        self.assertEqual(len(self.desktop.titled()), 1, run.errors())
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def test_check_without_an_update_server_tells_above_the_window(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, StartMinimized="1"))
        run.start()
        self.tray_icon()
        self.menu("Down")  # &Active
        self.desktop.xdotool("key", "Down", "Down", "Down", "Down", "Return")  # Pa&use, &Ping, &Restore, Check for latest version
        self.assert_box_above_the_window()
        run.kill()

    def test_ten_failures_disable_turns_the_tray_to_inactive(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, StartMinimized="1", Host="nowhere.invalid",
                                             Errors="1,1,0", LogToFile="1"))
        run.start()
        self.tray_icon()

        def logged(text):
            try:
                return run.read("Keepwire.log").count(text)
            except FileNotFoundError:
                return 0
        wait_for(lambda: logged(b"Can't resolve.") == 1, 5, what="the first ping, at one second, to fail")
        for n in range(2, 11):
            self.menu("p")  # &Ping
            time.sleep(0.3)  # a right-click this soon after the menu closed is lost
            # The log takes the newest line: the tenth failure's is the one that disables.
            if n < 10:
                wait_for(lambda: logged(b"Can't resolve.") == n, 3, what="failure %d" % n)
        wait_for(lambda: logged(b"10 errors. Disabling") == 1, 3, what="the tenth failure")
        time.sleep(1.5)  # past the last flash, red as the picture of pinging off
        self.assertEqual(self.icon_colour(), "red")
        self.menu("p")
        time.sleep(1.5)
        self.assertEqual(self.icon_colour(), "red")
        self.menu("x")  # E&xit
        self.assertEqual(run.wait(), 1, run.errors())
        self.assertIn(b"\r\nEnabled=0\r\n", run.read("KEEPWIRE.INI"))

    def test_start_minimized_shows_no_window(self):
        # The setting, or --minimized for one start (as the start-at-login entry starts it).
        for setting, args in (("1", ()), ("0", ("--minimized",))):
            with self.subTest(setting=setting, args=args):
                self.start_minimized(setting, args)

    def start_minimized(self, setting, args):
        echoes = self.watcher.count()
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, StartMinimized=setting))
        run.start(args=args)

        def first_echo():
            # Watched all the way, so a window shown and hidden again is caught too.
            self.assertFalse(self.main_window_visible())
            return self.watcher.count() == echoes + 1
        wait_for(first_echo, 6, what="the first echo")
        self.tray_icon()
        self.assertFalse(self.main_window_visible())
        self.menu("r")  # &Restore
        wait_for(self.main_window_visible, 5, what="the window")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        # The option leaves the setting as it was.
        self.assertIn(b"StartMinimized=%s\r\n" % setting.encode(), run.read("KEEPWIRE.INI"))

    def test_success_cue_reaches_the_sound_device(self):
        device = os.path.join(self.home, "device.raw")
        run = self.keepwire(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": device})
        run.write_wave("Ding.wav", seconds=0.3, value=0x1234)
        run.write_settings(loopback_settings(run.config, SuccessWav='1,"ding.wav"'))
        run.start()
        wait_for(lambda: self.watcher.count() == 1, 6, what="the first echo")
        def played():
            if not os.path.exists(device):
                return False
            with open(device, "rb") as f:
                return b"\x34\x12" * 100 in f.read()
        wait_for(played, 5, what="the cue's samples on the device")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())


class NoTrayHost(E2ECase):
    tray = False

    def test_minimize_without_a_tray_leaves_the_window_minimized(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config))
        run.start()
        window = run.window()
        self.desktop.xdotool("windowminimize", window)

        def iconic():
            return "Iconic" in self.desktop.x_client("xprop", "-id", window, "WM_STATE").stdout
        wait_for(iconic, 5, what="the window to be minimized")
        wait_for(lambda: "no system tray" in run.errors(), 5, what="the note on standard error")
        self.desktop.xdotool("windowactivate", window)
        wait_for(lambda: not iconic(), 5, what="the window to come back")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        self.assertEqual(run.errors().count("no system tray"), 1)


if __name__ == "__main__":
    main()
