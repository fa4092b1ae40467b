# SPDX-License-Identifier: GPL-3.0-or-later
"""Rights to send echoes, on the real program run by an unprivileged user.

Given cap_net_raw, the program opens its socket first thing and then holds no
capability in any thread; without it, and without ping sockets, the ICMP error
names both remedies and the program ends.
"""
import glob
import os
import re
import shutil
import subprocess
import tempfile
from unittest import mock

import harness
from harness import E2ECase, allow_ping_sockets, loopback_settings, main, uid_mapped, wait_for

NOBODY = 65534
AS_NOBODY = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]


def status_fields(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split(":\t", 1) for line in f if ":\t" in line)


def socket_inodes(pid):
    inodes = set()
    for fd in glob.glob("/proc/%d/fd/*" % pid):
        try:
            target = os.readlink(fd)
        except OSError:
            continue
        match = re.fullmatch(r"socket:\[(\d+)\]", target)
        if match:
            inodes.add(match.group(1))
    return inodes


def table_inodes(pid, table):
    """The socket inodes of /proc/PID/net/TABLE (raw: raw sockets, icmp: ping sockets)."""
    with open("/proc/%d/net/%s" % (pid, table)) as f:
        return {line.split()[9] for line in f.readlines()[1:]}


class Privileges(E2ECase):
    tray = False

    def setUp(self):
        if not uid_mapped(NOBODY):
            self.skipTest("uid %d does not exist in this user namespace; run the suite as root" % NOBODY)
        super().setUp()
        os.chown(self.home, NOBODY, NOBODY)
        self.runtime = os.path.join(self.home, "runtime")
        os.mkdir(self.runtime, 0o700)
        os.chown(self.runtime, NOBODY, NOBODY)
        self.programs = tempfile.mkdtemp(prefix="keepwire-bin.")
        self.addCleanup(shutil.rmtree, self.programs, True)
        os.chmod(self.programs, 0o755)

    def copy(self, capability):
        """The built program in a directory of its own, with cap_net_raw or without."""
        path = os.path.join(self.programs, "keepwire-raw" if capability else "keepwire-plain")
        shutil.copy2(harness.KEEPWIRE, path)
        if capability:
            subprocess.run(["setcap", "cap_net_raw+ep", path], check=True)
        return path

    def start_as_nobody(self, program, settings=True):
        run = self.keepwire(prefix=AS_NOBODY, env={"XDG_RUNTIME_DIR": self.runtime})
        if settings:
            run.write_settings(loopback_settings(run.config, LogToFile="1"))
            for path in (os.path.dirname(run.config), run.config, run.settings_path):
                os.chown(path, NOBODY, NOBODY)
        with mock.patch.object(harness, "KEEPWIRE", program):
            run.start()
        return run

    def assert_pings_without_rights(self, run, socket_table):
        run.window()
        wait_for(lambda: [e for e in self.watcher.list() if e[1] == "127.0.0.1"], 15, what="an echo to 127.0.0.1")
        wait_for(lambda: b"] Sent to host. (" in self.log(run), 6, what="a reply in the log")
        pid = run.proc.pid
        # Capabilities belong to each thread: every one of them, the threads
        # Qt started with the window among them.
        tasks = glob.glob("/proc/%d/task/*/status" % pid)
        self.assertGreater(len(tasks), 1, "the GUI runs threads of its own")
        for task in tasks:
            fields = status_fields(task)
            self.assertEqual(fields["Uid"].split()[0], str(NOBODY), task)
            for name in ("CapInh", "CapPrm", "CapEff", "CapAmb"):
                self.assertEqual(int(fields[name], 16), 0, "%s of %s: %s" % (name, task, fields[name]))
            self.assertEqual(fields["NoNewPrivs"], "1", task)
        # The one ICMP socket it uses is of the kind expected.
        inodes = socket_inodes(pid)
        self.assertEqual(len(inodes & table_inodes(pid, socket_table)), 1, socket_table)
        other = "icmp" if socket_table == "raw" else "raw"
        self.assertEqual(inodes & table_inodes(pid, other), set(), other)
        self.assertIsNone(run.proc.poll(), run.errors())

    def test_raw_socket_opened_at_start_then_no_capability_left(self):
        allow_ping_sockets(False)
        self.addCleanup(allow_ping_sockets, True)
        self.assert_pings_without_rights(self.start_as_nobody(self.copy(capability=True)), "raw")

    def test_with_ping_sockets_allowed_the_capability_is_dropped_all_the_same(self):
        allow_ping_sockets(True)
        self.assert_pings_without_rights(self.start_as_nobody(self.copy(capability=True)), "icmp")

    def test_without_the_capability_the_icmp_error_names_both_remedies(self):
        allow_ping_sockets(False)
        self.addCleanup(allow_ping_sockets, True)
        program = self.copy(capability=False)
        run = self.start_as_nobody(program, settings=False)
        box = wait_for(lambda: self.desktop.search("--onlyvisible", "--name", "^ICMP ERROR$"), 15,
                       what="the ICMP ERROR box")[0]
        self.desktop.xdotool("windowactivate", "--sync", box)
        self.desktop.xdotool("key", "Return")
        self.assertEqual(run.wait(10), 0, run.errors())
        # The box's text, as the program also writes it to standard error.
        text = run.errors()
        self.assertIn("ICMP ERROR: ", text)
        self.assertIn('sysctl -w net.ipv4.ping_group_range="0 2147483647"', text)
        self.assertIn("setcap cap_net_raw+ep " + program, text)
        self.assertFalse(os.path.exists(run.config))
        self.assertEqual(self.watcher.count(), 0)

    def log(self, run):
        try:
            return run.read("Keepwire.log")
        except FileNotFoundError:
            return b""


if __name__ == "__main__":
    main()
