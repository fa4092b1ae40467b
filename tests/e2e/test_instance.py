# SPDX-License-Identifier: GPL-3.0-or-later
"""One Keepwire per settings directory: a second start hands over to the first; a killed one leaves nothing in the way."""
import os
import signal

from harness import E2ECase, loopback_settings, main, wait_for


class OneInstance(E2ECase):
    def main_window_visible(self):
        return bool(self.desktop.titled())

    def test_second_start_shows_the_first_and_touches_nothing(self):
        first = self.keepwire()
        first.write_settings(loopback_settings(first.config, StartMinimized="1", LogToFile="1"))
        first.start()
        log = os.path.join(first.config, "Keepwire.log")
        wait_for(lambda: os.path.exists(log) and b"Sent to host." in first.read("Keepwire.log"), 10,
                 what="the first instance's first logged ping")
        self.assertFalse(self.main_window_visible())
        settings, logged = first.read("KEEPWIRE.INI"), first.read("Keepwire.log")
        settings_time = os.stat(first.settings_path).st_mtime_ns
        echoes = self.watcher.count()

        second = self.keepwire().start()
        self.assertEqual(second.wait(10), 0, second.errors())
        wait_for(self.main_window_visible, 5, what="the first instance's window")
        # The second has ended: an echo of its own would be on the wire already.
        self.assertEqual(self.watcher.count(), echoes)
        self.assertEqual(first.read("KEEPWIRE.INI"), settings)
        self.assertEqual(os.stat(first.settings_path).st_mtime_ns, settings_time)
        self.assertEqual(first.read("Keepwire.log"), logged)
        self.assertIsNone(first.proc.poll())
        first.keys("alt+x")
        self.assertEqual(first.wait(), 0, first.errors())

    def test_killed_instance_and_crashed_saves_leave_nothing_in_the_way(self):
        first = self.keepwire()
        first.write_settings(loopback_settings(first.config))
        first.start()
        first.window()
        os.kill(first.proc.pid, signal.SIGKILL)
        first.proc.wait()
        leftovers = ["KEEPWIRE.INI.a1B2c3", "KEEPWIRE.INI.0zzzzz"]
        kept = ["KEEPWIRE.INI.bad", "KEEPWIRE.INI.backup", "KEEPWIRE.INI.a1B2c3d", "notes.txt"]
        for name in leftovers + kept:
            with open(os.path.join(first.config, name), "wb") as f:
                f.write(b"x")

        again = self.keepwire().start()
        again.window()
        present = set(os.listdir(again.config))
        self.assertFalse(present & set(leftovers), present)
        self.assertTrue(set(kept) <= present, present)
        again.keys("alt+x")
        self.assertEqual(again.wait(), 0, again.errors())


if __name__ == "__main__":
    main()
