# SPDX-License-Identifier: GPL-3.0-or-later
"""A day of the history as a user meets it: the real program pings loopback once a minute on a clock that runs
1440 times fast, loopback stops answering twice, the History window is opened from the tray menu and read as a
screen reader reads it (AT-SPI on the accessibility bus), and `keepwire --export csv` is held against the log."""
import calendar
import csv
import io
import os
import re
import subprocess
import time

import dbus

import test_tray
from harness import FAKETIME, KEEPWIRE, E2ECase, SessionBus, loopback_settings, main, wait_for

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# A month back, so that the clock the program sees stays behind the kernel's, which stamps each reply: a reply
# stamped before its request went out would be taken for a stale one.
START = "2026-12-01 00:00:00"
RATE = 1440  # a day in a minute
ROOT_PATH = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"
# "[12/01/26 - 00:01:00] Sent to host. (127.0.0.1)" in the C locale.
LOG_LINE = re.compile(r"^\[(\d\d)/(\d\d)/(\d\d) - (\d\d):(\d\d):(\d\d)\] (Sent to host|No response)\. \(([^)]*)\)$")


def set_answering(answering):
    """Whether loopback answers echoes, in this test's own network namespace."""
    subprocess.run(["sysctl", "-qw", "net.ipv4.icmp_echo_ignore_all=%d" % (0 if answering else 1)], check=True)


class AccessibilityBus:
    """The AT-SPI bus of a session bus, as a screen reader reaches it."""

    def __init__(self, session):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=session.address)
        self.launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session_bus = dbus.bus.BusConnection(session.address)
        wait_for(lambda: session_bus.name_has_owner("org.a11y.Bus"), 10, what="the accessibility bus launcher")
        address = session_bus.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
        session_bus.close()
        self.bus = dbus.bus.BusConnection(str(address))

    def close(self):
        self.bus.close()
        self.launcher.terminate()
        self.launcher.wait(5)

    def node(self, name, path):
        return self.bus.get_object(name, path, introspect=False)

    def prop(self, node, what):
        return str(node.Get(ACCESSIBLE, what, dbus_interface="org.freedesktop.DBus.Properties"))

    def children(self, node):
        return [self.node(str(n), str(p)) for n, p in node.GetChildren(dbus_interface=ACCESSIBLE)]

    def applications(self):
        return self.children(self.node("org.a11y.atspi.Registry", ROOT_PATH))

    def find(self, node, name, depth=12):
        """The first accessible under node (node included) with this name."""
        if self.prop(node, "Name") == name:
            return node
        if depth == 0:
            return None
        for child in self.children(node):
            found = self.find(child, name, depth - 1)
            if found is not None:
                return found
        return None

    def names_below(self, node):
        """The names of node's descendants, in order: a list's cells."""
        names = []
        for child in self.children(node):
            names.append(self.prop(child, "Name"))
            names.extend(self.names_below(child))
        return names


def log_echoes(path):
    """(seconds since 1970 UTC, answered, host) of each echo line of the log."""
    echoes = []
    if not os.path.exists(path):
        return echoes
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LOG_LINE.match(line.rstrip("\r\n"))
            if m:
                month, day, year, hour, minute, second = (int(g) for g in m.groups()[:6])
                when = calendar.timegm((2000 + year, month, day, hour, minute, second))
                echoes.append((when, m.group(7) == "Sent to host", m.group(8)))
    return echoes


def failure_runs(echoes):
    """(first failure's time, failures) of each run of failed echoes."""
    runs = []
    for i, (when, answered, _) in enumerate(echoes):
        if answered:
            continue
        if i > 0 and not echoes[i - 1][1]:
            runs[-1][1] += 1
        else:
            runs.append([when, 1])
    return [tuple(run) for run in runs]


def parse_time(text):
    return calendar.timegm(time.strptime(text[:19], "%Y-%m-%d" + ("T" if "T" in text else " ") + "%H:%M:%S"))


class History(E2ECase):
    # The tray as test_tray finds and drives it; its tests are not taken along.
    tray_icon = test_tray.Tray.tray_icon
    menu = test_tray.Tray.menu
    _menu_open = test_tray.Tray._menu_open

    def setUp(self):
        for needed in (FAKETIME, BUS_LAUNCHER):
            if not os.path.exists(needed):
                self.skipTest("%s is missing: install libfaketime and at-spi2-core" % needed)
        super().setUp()
        self.session = SessionBus()
        self.addCleanup(self.session.close)
        self.a11y = AccessibilityBus(self.session)
        self.addCleanup(self.a11y.close)
        self.addCleanup(set_answering, True)

    def wait_for_log(self, predicate, what, timeout=60):
        def seen():
            echoes = log_echoes(self.log)
            return echoes and predicate(echoes)
        return wait_for(seen, timeout, step=0.02, what=what)

    def outage(self, failures):
        """Loopback unanswering until the log has that many failures in a row, then answering again."""
        before = len(log_echoes(self.log))
        set_answering(False)
        self.wait_for_log(lambda e: sum(1 for _, ok, _ in e[before:] if not ok) >= failures
                          and not e[-1][1], "%d failures" % failures)
        set_answering(True)
        self.wait_for_log(lambda e: e[-1][1], "an answer after the outage")

    def test_a_day_in_the_window_and_the_export(self):
        run = self.keepwire(env={"DBUS_SESSION_BUS_ADDRESS": self.session.address,
                                 "LD_PRELOAD": FAKETIME, "FAKETIME": "@%s x%d" % (START, RATE),
                                 # The sanitizers' runtime must come first, but for the preloaded clock.
                                 "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1:verify_asan_link_order=0",
                                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.log = os.path.join(self.home, "keepwire.log")
        run.write_settings(loopback_settings(run.config, PingInterval="1", TimeOut="10", LogToFile="1",
                                             LogFile=self.log, StartMinimized="1"))
        # The whole day in the window's range, whatever the clock has reached when it opens.
        with open(os.path.join(run.config, "keepwire.conf"), "w") as f:
            f.write("[History]\nRange=7d\n")
        run.start()

        # A faked day, an outage of some minutes in its morning and a longer one in its afternoon.
        self.wait_for_log(lambda e: len(e) >= 400, "the morning's echoes")
        self.outage(6)
        self.wait_for_log(lambda e: len(e) >= 900, "the afternoon's echoes")
        self.outage(15)
        self.wait_for_log(lambda e: len(e) >= 1440, "the rest of the day")
        self.menu("a")  # &Active: pinging off
        # The command line on the real clock.
        plain = {k: v for k, v in run.env.items() if k not in ("LD_PRELOAD", "FAKETIME")}
        wait_for(lambda: subprocess.run([KEEPWIRE, "--status"], env=plain, capture_output=True, text=True,
                                        timeout=30).stdout.startswith("inactive"), 10, what="pinging off")
        echoes = log_echoes(self.log)
        lost = sum(1 for _, ok, _ in echoes if not ok)
        hosts = {host for _, _, host in echoes}
        self.assertEqual(len(hosts), 1, hosts)
        runs = failure_runs(echoes)
        self.assertEqual(len(runs), 2, runs)

        # The History window from the tray menu, read as a screen reader reads it.
        self.menu("h")  # &History
        wait_for(lambda: self.desktop.search("--onlyvisible", "--name", "^Keepwire History$"), 10,
                 what="the History window")

        def statistics():
            for app in self.a11y.applications():
                window = self.a11y.find(app, "Keepwire History", depth=2)
                stats = window and self.a11y.find(window, "Statistics")
                if stats is not None:
                    return window, stats
            return None
        window, stats = wait_for(statistics, 10, what="the statistics on the accessibility bus")
        # A label tells its text as its description.
        text = self.a11y.prop(stats, "Description")
        self.assertIn("Echoes sent: %d, answered: %d, lost: %d " % (len(echoes), len(echoes) - lost, lost), text)
        self.assertIn("Outages: 2, the longest ", text)
        plot = self.a11y.find(window, "Round-trip times and lost echoes")
        self.assertIn("Last 7 days: %d echoes, %d lost" % (len(echoes), lost), self.a11y.prop(plot, "Description"))

        # Each outage from its first failure to the next answer, as the log has them.
        cells = self.a11y.names_below(self.a11y.find(window, "Outages"))
        starts = [parse_time(cell) for cell in cells if re.match(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$", cell)]
        # A start and an end each.
        self.assertEqual(len(starts), 4, cells)
        for (first_failure, _), start in zip(runs, starts[0::2]):
            # The log's line and the history's record of one echo may be stamped a faked second or so apart.
            self.assertLessEqual(abs(start - first_failure), 30, cells)
        # The header's four, then start, end, duration and hosts of each.
        self.assertEqual(cells[7::4], sorted(hosts) * 2, cells)

        self.menu("x")  # E&xit
        self.assertEqual(run.wait(), 1, run.errors())

        # The command line's export: the same echoes with the same results, in the same order.
        export = subprocess.run([KEEPWIRE, "--export", "csv"], env=plain, capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(export.returncode, 0, export.stderr)
        rows = list(csv.DictReader(io.StringIO(export.stdout)))
        self.assertEqual([(row["result"] == "replied", row["host"]) for row in rows],
                         [(ok, host) for _, ok, host in echoes])
        for row, (when, _, _) in zip(rows, echoes):
            self.assertLessEqual(abs(parse_time(row["time"]) - when), 30, row)
            self.assertEqual(row["round_trip_ms"] != "", row["result"] == "replied", row)


if __name__ == "__main__":
    main()
