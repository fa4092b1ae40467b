# SPDX-License-Identifier: GPL-3.0-or-later
"""A first start with the default settings, sounds on, from a working directory
that has nothing to do with Keepwire: the program finds its three sounds
beside itself (../share/keepwire), copies them into the user's data folder,
names no missing file, pings and ends. KEEPWIRE_BIN is the program: the build
tree's, or the one of the unpacked Debian package (KEEPWIRE_NEEDS_BIN=1 then:
without it the test is skipped)."""
import filecmp
import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import harness  # noqa: E402
from harness import E2ECase, default_file, wait_for  # noqa: E402

SOUNDS = ("Startup.wav", "Success.wav", "Error.wav")
TITLE = "^%s$" % harness.TITLE.replace(".", r"\.")


class FirstStart(E2ECase):
    tray = False

    def setUp(self):
        super().setUp()
        self.elsewhere = tempfile.mkdtemp(prefix="keepwire-cwd.")
        self.addCleanup(shutil.rmtree, self.elsewhere, True)
        self.data_home = os.path.join(self.home, "data")
        # The machine's own data directories might hold an installed Keepwire:
        # the sounds have to come from beside the program.
        self.env = {"XDG_DATA_HOME": self.data_home, "XDG_DATA_DIRS": os.path.join(self.home, "no-data-dirs")}

    def error_boxes(self):
        return self.desktop.search("--onlyvisible", "--name", "^Error$")

    def test_finds_its_sounds_from_anywhere(self):
        run = self.keepwire(cwd=self.elsewhere, env=self.env).start()
        run.window()
        first = wait_for(lambda: self.watcher.list(), 6, what="the first echo")[0]
        self.assertTrue(first[1].startswith("127."), first)
        self.assertEqual(self.error_boxes(), [])
        # One window: no report either.
        self.assertEqual(len(self.desktop.search("--onlyvisible", "--name", TITLE)), 1)

        shipped = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(harness.KEEPWIRE))), "share",
                               "keepwire")
        placed = os.path.join(self.data_home, "keepwire")
        self.assertEqual(sorted(os.listdir(placed)), sorted(SOUNDS))
        for name in SOUNDS:
            self.assertTrue(filecmp.cmp(os.path.join(shipped, name), os.path.join(placed, name), shallow=False), name)
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assertEqual(run.read("KEEPWIRE.INI"), default_file(run.config))

        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        self.assertEqual(self.watcher.count(), 1)
        # The cue names are saved as the field holds them (in lower case),
        # not as the places they were found in.
        saved = run.read("KEEPWIRE.INI").decode()
        for name in SOUNDS:
            self.assertRegex(saved, r'\r\n\w+Wav=1,"%s"\r\n' % name.lower())

    def test_without_its_sounds_each_cue_is_named(self):
        # The same program in a folder with nothing beside it: the boxes the
        # test above looks for do come.
        lone = os.path.join(self.home, "lone", "bin")
        os.makedirs(lone)
        program = shutil.copy(harness.KEEPWIRE, lone)
        with mock.patch.object(harness, "KEEPWIRE", program):
            run = self.keepwire(cwd=self.elsewhere, env=self.env).start()
        wait_for(lambda: len(self.error_boxes()) == 3, 15, what="three Cannot find file boxes")
        self.assertFalse(os.path.exists(os.path.join(self.data_home, "keepwire")))
        run.proc.terminate()
        run.wait()


if __name__ == "__main__":
    if os.environ.get("KEEPWIRE_NEEDS_BIN") == "1" and not os.path.isfile(harness.KEEPWIRE):
        print("no program at %s: skipped" % harness.KEEPWIRE)
        sys.exit(77)
    harness.main()
