# SPDX-License-Identifier: GPL-3.0-or-later
"""The commands of the Notices page, run by the real program when the link goes down and comes back.

For the command that hangs, the program runs under libfaketime at twenty times the real pace, so its
minute between pings and the minute a command may take pass in three seconds each. Its echoes are
never answered there (a reply's kernel time stamp comes before the faked time of its request), so
the other test runs at the real pace and pings by Apply.
"""
import os
import re
import resource
import subprocess
import time

from harness import FAKETIME, E2ECase, hosts_map, loopback_settings, main, use_hosts, wait_for

SPEED = 20
# No spaces, so a hosts file can name it; every character a shell would act on.
HOSTILE = "$(touch${IFS}pwned);`touch${IFS}pwned`|&<>*'\"\\"
STARTING_FILES = 256

RECORD = """#!/bin/sh
out=$1
cat /proc/$$/status > "$out.status"
cat /proc/$$/limits > "$out.limits"
ls -l /proc/$$/fd > "$out.fds"
readlink /proc/$$/fd/0 > "$out.stdin"
env -0 > "$out.tmp" && mv "$out.tmp" "$out.env"
"""

HANG = """#!/bin/sh
echo $$ > "$1.tmp" && mv "$1.tmp" "$1"
exec sleep 100000
"""


def status_fields(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split(":\t", 1) for line in f if ":\t" in line)


class LinkCommands(E2ECase):
    tray = False

    def setUp(self):
        super().setUp()
        self.addCleanup(use_hosts, hosts_map())
        self.addCleanup(self.answer_echoes, True)

    def answer_echoes(self, on):
        with open("/proc/sys/net/ipv4/icmp_echo_ignore_all", "w") as f:
            f.write("0" if on else "1")

    def script(self, name, text):
        path = os.path.join(self.home, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def start(self, conf, faked=False, **settings):
        hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
        self.assertGreater(hard, STARTING_FILES)
        prefix = ["prlimit", "--nofile=%d:" % STARTING_FILES]
        if faked:
            # Preloaded into the program alone: a process that made libfaketime's shared memory and then
            # execs or is killed leaves it in /dev/shm for good.
            prefix += ["env", "LD_PRELOAD=" + FAKETIME, "FAKETIME=+0 x%d" % SPEED]
        # The sanitizers' runtime must come first, but for the preloaded clock.
        run = self.keepwire(env={"ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1:verify_asan_link_order=0"},
                            prefix=prefix, cwd=self.home)
        run.write_settings(loopback_settings(run.config, PingInterval="1", TimeOut="1", **settings))
        with open(os.path.join(run.config, "keepwire.conf"), "w") as f:
            f.write(conf)
        return run.start()

    def read_env(self, out):
        with open(out + ".env", "rb") as f:
            pairs = [item.decode().split("=", 1) for item in f.read().split(b"\0") if item]
        return {key: value for key, value in pairs if key.startswith("KEEPWIRE_")}

    def check_child(self, out):
        status = status_fields(out + ".status")
        for name in ("CapInh", "CapPrm", "CapEff", "CapAmb"):
            self.assertEqual(int(status[name], 16), 0, name)
        self.assertEqual(int(status["SigIgn"], 16) & (1 << 12), 0, "SIGPIPE ignored")
        with open(out + ".limits") as f:
            self.assertRegex(f.read(), r"Max open files\s+%d\s" % STARTING_FILES)
        with open(out + ".stdin") as f:
            self.assertEqual(f.read().strip(), "/dev/null")
        # The shell's own (the script, a copy of its output) and libfaketime's aside: none of the program's.
        with open(out + ".fds") as f:
            fds = dict(re.search(r" (\d+) -> (.*)$", line).groups() for line in f.read().splitlines() if "->" in line)
        others = {fd: target for fd, target in fds.items()
                  if int(fd) > 2 and "faketime" not in target and not target.endswith("record.sh")
                  and target != fds["2"]}
        self.assertEqual(others, {})

    def test_down_and_up_commands_get_the_details_and_nothing_of_the_program(self):
        record = self.script("record.sh", RECORD)
        down = os.path.join(self.home, "down")
        up = os.path.join(self.home, "up")
        run = self.start("[Commands]\nLinkDown=/bin/sh %s %s\nLinkUp=/bin/sh %s %s\n" % (record, down, record, up),
                         Host=HOSTILE)
        run.window()
        # The name resolves to nothing: down at the first failure.
        wait_for(lambda: os.path.exists(down + ".env"), 20, what="the down command")
        env = self.read_env(down)
        self.assertEqual(env["KEEPWIRE_EVENT"], "down")
        self.assertEqual(env["KEEPWIRE_HOST"], HOSTILE)
        self.assertRegex(env["KEEPWIRE_SINCE"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+00:00$")
        self.assertEqual(env["KEEPWIRE_FAILURES"], "1")
        self.assertNotIn("KEEPWIRE_OUTAGE_SECONDS", env)
        self.check_child(down)

        # The name found again: up at the next ping.
        use_hosts(dict(hosts_map(), **{HOSTILE: "127.0.0.1"}))
        run.ping_by_apply(lambda: os.path.exists(up + ".env"))
        env = self.read_env(up)
        self.assertEqual(env["KEEPWIRE_EVENT"], "up")
        self.assertEqual(env["KEEPWIRE_HOST"], HOSTILE)
        self.assertEqual(env["KEEPWIRE_SINCE"], self.read_env(down)["KEEPWIRE_SINCE"])
        self.assertIn(int(env["KEEPWIRE_OUTAGE_SECONDS"]), range(0, 120))
        self.assertGreaterEqual(int(env["KEEPWIRE_FAILURES"]), 1)
        self.check_child(up)
        self.assertFalse(os.path.exists(os.path.join(self.home, "pwned")))
        self.assertNotIn("pwned", os.listdir(run.config))

    def test_a_command_that_hangs_is_stopped_after_a_minute_while_pinging_goes_on(self):
        hang = self.script("hang.sh", HANG)
        pid_file = os.path.join(self.home, "hanging")
        self.answer_echoes(False)
        run = self.start("[Commands]\nLinkDown=/bin/sh %s %s\n" % (hang, pid_file), faked=True)
        run.window()
        wait_for(lambda: os.path.exists(pid_file), 20, what="the down command")
        started = time.monotonic()
        with open(pid_file) as f:
            pid = int(f.read())
        echoes = self.watcher.count()
        # Apply pings at once: the window answers while the command runs.
        run.ping_by_apply(lambda: self.watcher.count() > echoes)
        self.assertTrue(os.path.exists("/proc/%d" % pid), "stopped before its time")
        wait_for(lambda: not os.path.exists("/proc/%d" % pid), 30, what="the command stopped")
        took = time.monotonic() - started
        # A minute of the program's clock, well short of a real one.
        self.assertGreater(took, 60 / SPEED * 0.5)
        self.assertLess(took, 30)
        # Told in a report box beside the window.
        wait_for(lambda: len(run.desktop.titled()) >= 2, 10, what="the report")
        echoes = self.watcher.count()
        wait_for(lambda: self.watcher.count() > echoes, 20, what="pinging after the stop")
        # Ended as a session ends it: killed, it would leave the preloaded clock's shared memory behind.
        run.proc.terminate()
        run.wait()


if __name__ == "__main__":
    main()
