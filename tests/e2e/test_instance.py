# SPDX-License-Identifier: GPL-3.0-or-later
"""One Keepwire per settings directory: a second start hands over to the first and hears back from it; a lock
that nobody holds, whatever it holds, leaves nothing in the way; idle callers on the socket wear nothing out."""
import glob
import os
import random
import re
import signal
import socket
import stat
import subprocess
import tempfile
import time

from harness import TITLE, E2ECase, loopback_settings, main, uid_mapped, wait_for

NOBODY = 65534
AS_NOBODY = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]


def open_descriptors(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class OneInstance(E2ECase):
    def setUp(self):
        super().setUp()
        # A runtime directory of the test's own, so the socket is found there.
        self.runtime = tempfile.mkdtemp(prefix="keepwire-runtime.")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.runtime])

    def keepwire(self, **kwargs):
        kwargs.setdefault("env", {})["XDG_RUNTIME_DIR"] = self.runtime
        return super().keepwire(**kwargs)

    def main_window_visible(self):
        return bool(self.desktop.titled())

    def boxes_of(self, run):
        return self.desktop.search("--all", "--onlyvisible", "--pid", str(run.proc.pid), "--name",
                                   "^%s$" % re.escape(TITLE))

    def close_box(self, box):
        self.desktop.xdotool("windowactivate", "--sync", box)
        self.desktop.xdotool("key", "Return")

    def socket_path(self):
        return wait_for(lambda: glob.glob(os.path.join(self.runtime, "keepwire-*")), 10, what="the instance socket")[0]

    def assert_runs_and_pings(self, run):
        echoes = self.watcher.count()
        wait_for(lambda: run.proc.poll() is not None or self.main_window_visible(), 15, what="the main window")
        self.assertIsNone(run.proc.poll(), run.errors())
        wait_for(lambda: self.watcher.count() > echoes, 20, what="the first echo")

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

    def test_lock_nobody_holds_is_taken_over_whatever_it_holds(self):
        # Another machine's lock (a copied home, a restored backup) naming a process that runs here.
        elsewhere = b"%d\nkeepwire\nsomewhere-else\n0123456789abcdef0123456789abcdef\n" % os.getpid()
        cases = {"another machine's": (elsewhere, 0o644), "empty": (b"", 0o644),
                 "random bytes": (random.Random(7).randbytes(200), 0o644), "mode 000": (elsewhere, 0),
                 "an empty directory": (None, 0o755)}
        for name, (content, mode) in cases.items():
            with self.subTest(name):
                run = self.keepwire()
                run.write_settings(loopback_settings(run.config))
                lock = os.path.join(run.config, "keepwire.lock")
                subprocess.run(["rm", "-rf", lock], check=True)
                if content is None:
                    os.mkdir(lock)
                else:
                    with open(lock, "wb") as f:
                        f.write(content)
                os.chmod(lock, mode)
                run.start()
                self.assert_runs_and_pings(run)
                self.assertNotIn("does not answer", run.errors())
                self.assertTrue(os.path.isfile(lock))
                run.keys("alt+x")
                self.assertEqual(run.wait(), 0, run.errors())
                self.assertFalse(os.path.exists(lock))

    def test_unreadable_lock_of_the_same_user_is_replaced(self):
        if not uid_mapped(NOBODY):
            self.skipTest("uid %d does not exist in this user namespace; run the suite as root" % NOBODY)
        os.chown(self.home, NOBODY, NOBODY)
        os.chown(self.runtime, NOBODY, NOBODY)
        run = self.keepwire(prefix=AS_NOBODY)
        run.write_settings(loopback_settings(run.config))
        lock = os.path.join(run.config, "keepwire.lock")
        with open(lock, "wb"):
            pass
        os.chmod(lock, 0)
        for path in (os.path.dirname(run.config), run.config, run.settings_path, lock):
            os.chown(path, NOBODY, NOBODY)
        run.start()
        self.assert_runs_and_pings(run)
        self.assertEqual(stat.S_IMODE(os.stat(lock).st_mode), 0o644)
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())

    def test_what_cannot_be_replaced_is_kept_and_the_program_runs_without_a_lock(self):
        run = self.keepwire()
        run.write_settings(loopback_settings(run.config))
        kept = os.path.join(run.config, "keepwire.lock", "notes.txt")
        os.makedirs(os.path.dirname(kept))
        with open(kept, "wb") as f:
            f.write(b"mine")
        run.start()
        self.assert_runs_and_pings(run)
        self.assertIn("running without it", run.errors())
        run.keys("alt+x")
        self.assertEqual(run.wait(), 0, run.errors())
        with open(kept, "rb") as f:
            self.assertEqual(f.read(), b"mine")

    def test_starts_after_a_stopped_instance_say_so_and_fail(self):
        first = self.keepwire()
        first.write_settings(loopback_settings(first.config))
        first.start()
        first.window()
        self.socket_path()
        os.kill(first.proc.pid, signal.SIGSTOP)
        self.addCleanup(lambda: first.proc.poll() is None and os.kill(first.proc.pid, signal.SIGCONT))
        # More than the socket's queue holds.
        seconds = [self.keepwire().start() for _ in range(8)]
        for second in seconds:
            box = wait_for(lambda: self.boxes_of(second), 15, what="the box of a start that got no answer")
            self.assertIn("does not answer", second.errors())
            self.assertIsNone(second.proc.poll())
            self.close_box(box[0])
            self.assertNotEqual(second.wait(10), 0, second.errors())

        os.kill(first.proc.pid, signal.SIGCONT)
        again = self.keepwire().start()
        self.assertEqual(again.wait(15), 0, again.errors())
        self.assertEqual(self.boxes_of(again), [])
        first.keys("alt+x")
        self.assertEqual(first.wait(), 0, first.errors())

    def test_idle_callers_hold_no_descriptors_and_no_processor(self):
        # The limit a desktop session gives: a thousand callers would take it all.
        first = self.keepwire(prefix=["prlimit", "--nofile=1024:1024", "--"])
        first.write_settings(loopback_settings(first.config))
        first.start()
        first.window()
        path = self.socket_path()
        pid = first.proc.pid
        before = open_descriptors(pid)
        cpu_before, wall_before = cpu_seconds(pid), time.monotonic()
        idle, most = [], before
        end = time.monotonic() + 4
        while len(idle) < 1000 and time.monotonic() < end:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.setblocking(False)
            try:
                s.connect(path)
                idle.append(s)
            except BlockingIOError:
                s.close()
                time.sleep(0.01)
            most = max(most, open_descriptors(pid))
        self.addCleanup(lambda: [s.close() for s in idle])
        self.assertLess(most - before, 16)

        def all_dropped():
            for s in idle:
                try:
                    if s.recv(1) != b"":
                        return False
                except BlockingIOError:
                    return False
            return True
        wait_for(all_dropped, 15, what="the program to let go of every idle caller")
        used = cpu_seconds(pid) - cpu_before
        self.assertLess(used, 0.5 * (time.monotonic() - wall_before), "the program spun")

        second = self.keepwire().start()
        self.assertEqual(second.wait(15), 0, second.errors())
        self.assertIsNone(first.proc.poll(), first.errors())
        first.keys("alt+x")
        self.assertEqual(first.wait(), 0, first.errors())


if __name__ == "__main__":
    main()
