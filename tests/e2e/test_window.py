# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window as a new user meets it: on a small screen at twice the size, and from the keyboard."""
import re

from harness import E2ECase, loopback_settings, main, wait_for

# Fusion's selection colour.
HIGHLIGHT = (48, 140, 198)


class SmallScreen(E2ECase):
    screen = "1280x800x24"

    def work_area(self):
        out = self.desktop.x_client("xprop", "-root", "_NET_WORKAREA").stdout
        x, y, width, height = (int(v) for v in out.split("=", 1)[1].split(",")[:4])
        return x, y, width, height

    def frame(self, window):
        """The window with the frame the window manager gives it, as (left, top, right, bottom)."""
        # xwininfo, as xdotool counts the frame twice in a framed window's place.
        info = self.desktop.x_client("xwininfo", "-id", window).stdout
        x, y, width, height = (int(re.search(r"%s:\s+(-?\d+)" % name, info).group(1))
                               for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        out = self.desktop.x_client("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
        left, right, top, bottom = (int(v) for v in out.split("=", 1)[1].split(","))
        return x - left, y - top, x + width + right, y + height + bottom

    def inside_work_area(self, window):
        x, y, width, height = self.work_area()
        left, top, right, bottom = self.frame(window)
        return x <= left and y <= top and right <= x + width and bottom <= y + height

    def start(self, run):
        run.env["QT_SCALE_FACTOR"] = "2"
        run.start()
        window = run.window()
        wait_for(lambda: self.desktop.xdotool("getwindowname", window, check=False), 5, what="the frame")
        return window

    def test_the_window_fits_the_screen_and_keeps_the_size_it_is_given(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, Enabled="0"))
        window = self.start(run)
        wait_for(lambda: self.inside_work_area(window), 5,
                 what="the window's frame inside the work area %s, not %s" % (self.work_area(), self.frame(window)))
        # Taller and wider: the status window takes the room.
        g = self.desktop.geometry(window)
        self.desktop.xdotool("windowsize", "--sync", window, str(g["WIDTH"] + 100), str(g["HEIGHT"] - 40))
        wait_for(lambda: self.desktop.geometry(window)["WIDTH"] == g["WIDTH"] + 100, 5, what="the wider window")
        size = self.desktop.geometry(window)
        # Exit by its access key: the window ends as it came.
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        conf = run.read("keepwire.conf").decode()
        self.assertIn("Width=%d\n" % (size["WIDTH"] // 2), conf)

        again = self.keepwire()
        window = self.start(again)
        wait_for(lambda: self.desktop.geometry(window)["WIDTH"] == size["WIDTH"], 5, what="the size kept")
        self.assertEqual(self.desktop.geometry(window)["HEIGHT"], size["HEIGHT"])
        self.assertTrue(self.inside_work_area(window))
        again.keys("alt+x")
        self.assertEqual(again.wait(), 0, again.errors())

    def selected_pixels(self, window):
        """How much of the window shows the selection's colour."""
        left, top, right, bottom = self.frame(window)
        _, _, pixel = self.desktop.screenshot()
        return sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2)
                   if all(abs(c - h) < 30 for c, h in zip(pixel(x, y), HIGHLIGHT)))

    def test_tab_reaches_the_status_window_and_selects_its_lines(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, Enabled="0"))
        window = self.start(run)
        # Select All in the status window marks its lines, some ten times
        # what it marks in a field of the window.
        for _ in range(12):
            run.keys("Tab")
            before = self.selected_pixels(window)
            run.keys("ctrl+a")
            if self.selected_pixels(window) - before > 5000:
                break
        else:
            self.fail("Tab never reached the status window")
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

if __name__ == "__main__":
    main()
