# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's pictures: each it names is there, and they still have the window's and the tray icon's size.

A failure here means the window or the icon changed: `scripts/screenshots` takes the pictures again.
"""
import importlib.machinery
import importlib.util
import os
import re
import struct
import sys
import unittest

from harness import ROOT, E2ECase, main


def load_screenshots():
    """scripts/screenshots as a module: the same pages, settings and environment as the pictures."""
    sys.dont_write_bytecode = True  # no __pycache__ in scripts/
    path = os.path.join(ROOT, "scripts", "screenshots")
    loader = importlib.machinery.SourceFileLoader("screenshots", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("screenshots", loader))
    loader.exec_module(module)
    return module


shots = load_screenshots()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "%s is no PNG" % path
    return struct.unpack(">II", head[16:24])


def relative(path):
    return os.path.relpath(path, ROOT)


class ReadmePictures(unittest.TestCase):
    def test_the_readme_shows_every_picture_and_each_is_there(self):
        with open(os.path.join(ROOT, "README.md")) as f:
            named = re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", f.read())
        self.assertEqual([name for name in named if not os.path.isfile(os.path.join(ROOT, name))], [])
        made = [relative(shots.window_picture(page)) for page in shots.PAGES]
        made += [relative(shots.tray_picture(state)) for state in shots.TRAY_STATES]
        self.assertEqual([name for name in made if name not in named], [], "pictures the README does not show")


class PictureSizes(E2ECase):
    def test_pictures_have_the_size_of_the_window_and_of_the_icon_zoomed(self):
        run = shots.start(self.desktop, self.home, os.path.join(self.home, "scratch"))
        self.runs.append(run)
        window = run.window()
        g = self.desktop.geometry(window)
        for page in shots.PAGES:
            with self.subTest(page=page):
                self.assertEqual(png_size(shots.window_picture(page)), (g["WIDTH"], g["HEIGHT"]),
                                 "the window changed size: run scripts/screenshots")

        self.desktop.xdotool("windowminimize", window)
        _, icon = shots.tray_icon(self.desktop)
        for state in shots.TRAY_STATES:
            with self.subTest(state=state):
                self.assertEqual(png_size(shots.tray_picture(state)),
                                 (icon["WIDTH"] * shots.ZOOM, icon["HEIGHT"] * shots.ZOOM),
                                 "the tray icon changed size: run scripts/screenshots")


if __name__ == "__main__":
    main()
