# SPDX-License-Identifier: GPL-3.0-or-later
"""First start, a setting changed with Apply, Exit; a settings file of another version; no socket for echoes."""
import os
import signal
import stat
import subprocess
import re

from harness import (E2ECase, allow_ping_sockets, builtin_names, default_file, hosts_map, loopback_settings, main,
                     wait_for, write_wave)

RULE = "-" * 59


class StartupAndSettings(E2ECase):
    tray = False

    def test_first_start_pings_applies_logs_and_exits(self):
        for name in ("Startup.wav", "Success.wav", "Error.wav"):
            write_wave(os.path.join(self.home, name))
        run = self.keepwire().start()
        run.window()
        # The first echo about one second after start, to the default host.
        first = wait_for(lambda: self.watcher.list(), 6, what="the first echo")[0]
        self.assertGreaterEqual(first[0] - run.started, 0.9)
        self.assertLess(first[0] - run.started, 5.0)
        default, listed, _ = builtin_names()
        self.assertEqual(first[1], hosts_map()[default])
        self.assertEqual(run.read("KEEPWIRE.INI"), default_file(run.config))

        # Log to file, then Apply: saved, and one echo at once.
        run.keys("alt+l")
        # Apply lights up at the next tick of its poll; on a busy machine that
        # may come after the key, so press again, as a person would.
        for attempt in range(5):
            run.keys("alt+a")
            try:
                wait_for(lambda: self.watcher.count() == 2, 1.5, what="the echo of Apply")
                break
            except AssertionError:
                if attempt == 4:
                    raise
        self.assertEqual(self.watcher.list()[1][1], hosts_map()[listed[0]])
        self.assertIn(b"\r\nLogToFile=1\r\n", run.read("KEEPWIRE.INI"))

        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        saved = run.read("KEEPWIRE.INI")
        self.assertIn(b"\r\nLogToFile=1\r\n", saved)
        self.assertIn(("\r\nHost=%s\r\n" % listed[1]).encode(), saved)
        log = run.read("Keepwire.log").decode()
        self.assertTrue(log.endswith("\r\n"))
        lines = log[:-2].split("\r\n")
        self.assertEqual(len(lines), 6, lines)
        self.assertEqual(lines[0], "Keepwire")
        self.assertEqual(lines[3], RULE)
        self.assertRegex(lines[4], r"^\[\d\d/\d\d/\d\d - \d\d:\d\d:\d\d\] Sent to host\. \(%s\)$" % re.escape(listed[0]))
        self.assertEqual(lines[5], RULE)

    def test_start_at_login_writes_the_autostart_entry_only(self):
        run = self.keepwire()
        run.start()
        run.window()
        entry = os.path.join(self.home, "config", "autostart", "keepwire.desktop")
        run.keys("ctrl+Tab", "ctrl+Tab")  # the Options page
        run.keys("alt+s")
        for attempt in range(5):  # Apply lights up at its poll's next tick; press again, as a person would
            run.keys("alt+a")
            try:
                wait_for(lambda: os.path.exists(entry), 1.5, what="the autostart entry")
                break
            except AssertionError:
                if attempt == 4:
                    raise
        with open(entry) as f:
            text = f.read()
        self.assertIn("X-KDE-autostart-after=panel", text)
        self.assertIn("Exec=%s --minimized\n" % os.path.realpath(os.environ["KEEPWIRE_BIN"]), text)
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        self.assertNotIn(b"autostart", run.read("KEEPWIRE.INI").lower())
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def test_ipv6_literal_is_pinged_over_icmpv6(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config, Host="::1", LogToFile="1"))
        run.start()
        run.window()
        log = os.path.join(run.config, "Keepwire.log")
        wait_for(lambda: os.path.exists(log) and b"] Sent to host. (" in run.read("Keepwire.log"), 10,
                 what="the reply from ::1 in the log")
        self.assertNotIn(b"Can't resolve", run.read("Keepwire.log"))
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def test_sigterm_ends_at_once_without_the_close(self):
        # A log-out's SIGTERM (and Ctrl+C's SIGINT) ends the run as the session's end does.
        for sig in (signal.SIGTERM, signal.SIGINT):
            run = self.keepwire()
            run.write_settings(default_file(run.config).replace(b"LogToFile=0", b"LogToFile=1")
                               .replace(b'StartWav=1', b'StartWav=0').replace(b'SuccessWav=1', b'SuccessWav=0')
                               .replace(b'ErrorWav=1', b'ErrorWav=0'))
            before = run.read("KEEPWIRE.INI")
            echoes = self.watcher.count()
            run.start()
            run.window()
            wait_for(lambda: self.watcher.count() == echoes + 1, 6, what="the first echo")
            rules = run.read("Keepwire.log").count(RULE.encode())
            os.kill(run.proc.pid, sig)
            self.assertEqual(run.wait(5), 0, run.errors())
            # Nothing saved and no rule logged: the close never ran; the lock is let go of.
            self.assertEqual(run.read("KEEPWIRE.INI"), before)
            self.assertEqual(run.read("Keepwire.log").count(RULE.encode()), rules)
            self.assertNotIn("keepwire.lock", os.listdir(run.config))

    def test_file_of_another_version_is_kept_and_the_program_ends(self):
        run = self.keepwire()
        old = default_file(run.config).replace(b"Version=2.2", b"Version=2.1").replace(b"PingInterval=10",
                                                                                         b"PingInterval=3")
        run.write_settings(old)
        run.start()
        # One message, under the program's title, and the end once it is read.
        box = wait_for(lambda: self.desktop.titled(), 15,
                       what="the message about the settings file")
        self.assertEqual(len(box), 1)
        self.assertIsNone(run.proc.poll())
        self.desktop.xdotool("windowactivate", "--sync", box[0])
        self.desktop.xdotool("key", "Return")
        self.assertEqual(run.wait(10), 0, run.errors())
        self.assertEqual(run.read("KEEPWIRE.INI.bad"), old)
        self.assertEqual(run.read("KEEPWIRE.INI"), default_file(run.config))
        self.assertIn("KEEPWIRE.INI.bad", run.errors())
        self.assertEqual(self.desktop.search("--name", "^Keepwire"), [])
        self.assertEqual(self.watcher.count(), 0)

    def test_standard_error_nobody_reads_then_a_hang_up(self):
        # A launcher gone from the other end of standard error: the next note must not end the run,
        # and a closed terminal's SIGHUP ends it as SIGTERM does.
        read_end, write_end = os.pipe()
        os.close(read_end)
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config))
        run.start(stderr=write_end)
        os.close(write_end)
        window = run.window()
        # Minimized with no tray: the program says so on standard error.
        self.desktop.xdotool("windowminimize", window)
        wait_for(lambda: not self.desktop.titled(), 10,
                 what="the window minimized")
        self.desktop.xdotool("windowactivate", window)
        run.window(10)
        self.assertIsNone(run.proc.poll())
        os.kill(run.proc.pid, signal.SIGHUP)
        self.assertEqual(run.wait(5), 0)
        self.assertNotIn("keepwire.lock", os.listdir(run.config))

    def test_settings_file_that_is_a_pipe_is_set_aside_and_sigterm_ends_the_box(self):
        run = self.keepwire()
        os.makedirs(run.config)
        os.mkfifo(run.settings_path)
        run.start()
        wait_for(lambda: self.desktop.titled(), 15,
                 what="the message about the settings file")
        self.assertIsNone(run.proc.poll())
        os.kill(run.proc.pid, signal.SIGTERM)
        self.assertEqual(run.wait(5), 0, run.errors())
        self.assertTrue(stat.S_ISFIFO(os.stat(run.settings_path + ".bad").st_mode))
        self.assertEqual(run.read("KEEPWIRE.INI"), default_file(run.config))
        self.assertEqual(self.watcher.count(), 0)

    def test_exit_with_the_log_folder_gone_tells_once_and_ends(self):
        run = self.keepwire()
        log = os.path.join(self.home, "gone", "Keepwire.log")
        run.write_settings(loopback_settings(run.config, LogFile=log))
        echoes = self.watcher.count()
        run.start()
        run.window()
        wait_for(lambda: self.watcher.count() == echoes + 1, 6, what="the first echo")
        # Logging switched on with its folder gone, then Exit: the closing line cannot be written.
        run.keys("alt+l", "alt+x")
        box = wait_for(lambda: self.desktop.titled(), 10,
                       what="the report of the log")
        self.assertEqual(len(box), 1)
        # A key that lands before the box has the focus is lost; like a person, press again.
        for attempt in range(3):
            self.desktop.xdotool("windowactivate", "--sync", box[0], check=False)
            self.desktop.xdotool("key", "Return")
            try:
                wait_for(lambda: run.proc.poll() is not None, 4, what="the end after the report")
                break
            except AssertionError:
                if attempt == 2:
                    raise
        self.assertEqual(run.wait(10), 0, run.errors())
        self.assertIn("Cannot create log file %s" % log, run.errors())
        self.assertIn(b"LogToFile=1", run.read("KEEPWIRE.INI"))

    def test_no_socket_for_echoes_shows_the_icmp_error_and_ends(self):
        # Neither kind of ICMP socket allowed: no ping sockets for any group,
        # and no CAP_NET_RAW for the program.
        allow_ping_sockets(False)
        self.addCleanup(allow_ping_sockets, True)
        run = self.keepwire(prefix=["setpriv", "--inh-caps=-net_raw", "--bounding-set=-net_raw"])
        run.start()
        box = wait_for(lambda: self.desktop.search("--onlyvisible", "--name", "^ICMP ERROR$"), 15,
                       what="the ICMP ERROR box")[0]
        self.desktop.xdotool("windowactivate", "--sync", box)
        self.desktop.xdotool("key", "Return")
        self.assertEqual(run.wait(10), 0, run.errors())
        self.assertFalse(os.path.exists(run.config))  # no settings read or written
        self.assertEqual(self.desktop.search("--name", "^Keepwire"), [])


if __name__ == "__main__":
    main()
