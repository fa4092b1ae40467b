# SPDX-License-Identifier: GPL-3.0-or-later
"""What the History window costs the real program: its resident memory before the window opens, while it is open
on a year of one echo a minute, and once it is closed again.

Run through scripts/bench-history-window, which builds Keepwire and bench_history and starts this inside a fresh
network namespace. Each run starts Keepwire in a real X server (Xvfb, openbox, trayer) on a history folder that
bench_history --generate filled with a year, either with its window shown or straight into the tray, opens the
History window with a second `keepwire --history`, as the tray menu does, and closes it with openbox's close
key. For comparison, a second plain start shows the main window of a Keepwire started in the tray, which is then
put back. Each figure is
read from /proc/PID/status once it has stopped changing.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import Desktop, EchoWatcher, Keepwire, hosts_map, loopback_settings, use_hosts, wait_for  # noqa: E402

FIELDS = ("VmRSS", "RssAnon", "RssFile", "RssShmem")
TITLE = "^Keepwire History$"


def status_kib(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name in FIELDS:
                values[name] = int(rest.split()[0])
    return values


def settled(pid, quiet=1.0, timeout=20):
    """The figures once VmRSS has kept within 16 KiB for quiet seconds."""
    deadline = time.monotonic() + timeout
    last = status_kib(pid)
    since = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = status_kib(pid)
        if abs(now["VmRSS"] - last["VmRSS"]) > 16:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return now
    raise RuntimeError("the resident memory of Keepwire did not settle within %d s" % timeout)


class HistoryWindow:
    """The History window on the generated year, opened as the tray menu does and closed by openbox's close key."""

    args = ("--history",)

    def __init__(self, args, desktop):
        self.range, self.bench_history, self.desktop = args.range, args.bench_history, desktop

    def prepare(self, run, home):
        with open(os.path.join(run.config, "keepwire.conf"), "w") as f:
            f.write("[History]\nRange=%s\n" % self.range)
        subprocess.run([self.bench_history, "--generate", os.path.join(home, "state", "keepwire", "history")],
                       check=True)

    def shown(self, run):
        return wait_for(lambda: self.desktop.search("--onlyvisible", "--name", TITLE), 15, what="the History window")[0]

    def take_away(self, window):
        self.desktop.xdotool("windowactivate", "--sync", window)
        self.desktop.xdotool("key", "--clearmodifiers", "alt+F4")
        wait_for(lambda: not self.desktop.search("--onlyvisible", "--name", TITLE), 10,
                 what="the History window closed")


class MainWindow:
    """The main window, shown by a second plain start and put back in the tray."""

    args = ()

    def __init__(self, desktop):
        self.desktop = desktop

    def prepare(self, run, home):
        pass

    def shown(self, run):
        return run.window()

    def take_away(self, window):
        self.desktop.xdotool("windowminimize", window)
        wait_for(lambda: not self.desktop.titled(), 10, what="the main window back in the tray")


def one_run(desktop, watcher, in_tray, window):
    """Keepwire started in the tray or with its window shown, then window shown and taken away: the figures
    before, while it is shown and after."""
    home = tempfile.mkdtemp(prefix="keepwire-history-window.")
    try:
        run = Keepwire(desktop, home)
        run.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        run.write_settings(loopback_settings(run.config, StartMinimized="1" if in_tray else "0"))
        window.prepare(run, home)
        echoes = watcher.count()
        run.start()
        if not in_tray:
            run.window()
        wait_for(lambda: watcher.count() > echoes, 15, what="the first echo")
        pid = run.proc.pid
        before = settled(pid)

        opener = Keepwire(desktop, home)
        opener.env = run.env
        opener.start(args=window.args)
        opener.wait()
        shown_window = window.shown(run)
        shown = settled(pid)
        window.take_away(shown_window)
        after = settled(pid)
        if run.proc.poll() is not None:
            raise RuntimeError("Keepwire ended: " + run.errors())
        run.kill()
        return before, shown, after
    finally:
        shutil.rmtree(home, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bench-history", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--range", default="1y", help="the range the window opens at, as keepwire.conf keeps it")
    parser.add_argument("--command", default=" ".join(sys.argv))
    args = parser.parse_args()
    use_hosts(hosts_map())
    desktop = Desktop(tray=True)
    watcher = EchoWatcher()
    try:
        history = HistoryWindow(args, desktop)
        scenarios = [
            ("Keepwire with its window shown, the History window at %s" % args.range, False, history),
            ("Keepwire in the tray (started there), the History window at %s" % args.range, True, history),
            ("For comparison, Keepwire in the tray (started there), its main window shown and put back", True,
             MainWindow(desktop)),
        ]
        for title, in_tray, window in scenarios:
            runs = [one_run(desktop, watcher, in_tray, window) for _ in range(args.runs)]
            print("%s, medians of %d runs, MiB:" % (title, args.runs))
            print("  %-9s %9s %14s %14s" % ("", "before", "open", "closed"))
            for field in FIELDS:
                def median(phase):
                    return statistics.median(r[phase][field] for r in runs) / 1024
                print("  %-9s %9.2f %8.2f (%+.2f) %8.2f (%+.2f)" % (
                    field, median(0), median(1), median(1) - median(0), median(2), median(2) - median(0)))
        print()
        print("command: %s" % args.command)
        print("Each figure from /proc/PID/status once VmRSS kept within 16 KiB for 1 s; the window's pixels are")
        print("  in RssShmem (the X server's shared-memory image), Qt's and the module's code in RssFile.")
    finally:
        watcher.close()
        desktop.close()


if __name__ == "__main__":
    main()
