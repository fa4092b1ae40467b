# SPDX-License-Identifier: GPL-3.0-or-later
"""Keepwire in the user's language: under LANG=de_DE.UTF-8 its windows speak German, by their titles and their
access keys, while the log file gets the same English lines as ever."""
import os

from harness import E2ECase, loopback_settings, main, wait_for

GERMAN = {"LC_ALL": "", "LC_MESSAGES": "", "LANGUAGE": "", "LANG": "de_DE.UTF-8"}
HEADER = ("Keepwire\r\nCopyright (C) 2026 the Keepwire developers\r\n"
          "Free software; see the About page for the licence.\r\n" + "-" * 59 + "\r\n")


class German(E2ECase):
    def test_german_windows_and_an_english_log(self):
        run = self.keepwire(env=GERMAN)
        run.write_settings(loopback_settings(run.config, LogToFile="1"))
        run.start(args=("--history",))
        wait_for(lambda: self.desktop.search("--onlyvisible", "--name", "^Keepwire-Verlauf$"), 15,
                 what="the History window, titled in German")
        log_path = os.path.join(run.config, "Keepwire.log")
        wait_for(lambda: os.path.exists(log_path) and b"] Sent to host. (" in run.read("Keepwire.log"), 15,
                 what="a logged echo")
        log = run.read("Keepwire.log").decode()
        self.assertTrue(log.startswith(HEADER), log)

        # The German page's keys: Alt+K ticks off "Aktiv", Alt+Ü is "Übernehmen", which saves it.
        run.keys("alt+k", "alt+Udiaeresis")
        wait_for(lambda: b"\r\nEnabled=0\r\n" in run.read("KEEPWIRE.INI"), 10, what="Active off, applied")
        run.keys("alt+b")
        self.assertEqual(run.wait(), 0, run.errors())


if __name__ == "__main__":
    main()
