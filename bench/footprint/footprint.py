# SPDX-License-Identifier: GPL-3.0-or-later
"""Keepwire's whole-program footprint against a minimal Qt tray program.

Run through scripts/bench-footprint, which builds both and starts this inside
a fresh network namespace. Each run starts, one after the other, both programs
with their window (start-up time is taken from these), minimizes them into the
tray, then starts both once more straight into the tray; the four then idle
side by side for the idle window (independent processes), and each one's peak
resident memory is read just before it is ended.
"""
import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import Desktop, EchoWatcher, hosts_map, use_hosts, wait_for  # noqa: E402
from test_tray import loopback_settings  # noqa: E402

CLOCK_TICK = os.sysconf("SC_CLK_TCK")
POLL = 0.02  # how often xdotool looks for the window; only finds it, the time comes from X
SETTLE = 1.0  # all in the tray before the idle window opens
FLASH = 1.5  # Keepwire's icon flash after its first echo


def only_loopback():
    """True when this network namespace has no interface but lo."""
    with open("/proc/net/dev") as f:
        names = {line.split(":", 1)[0].strip() for line in f.readlines()[2:]}
    return names == {"lo"}


class MapTimes:
    """When each top-level window was mapped, from the X server's MapNotify events on the root window.

    A reparenting window manager maps a program's frame once the program's
    window is in it, so a frame's MapNotify is the moment the window became
    visible; events are timestamped as they arrive.
    """

    MAP_NOTIFY = 19
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XInitThreads()
        self.x = x
        # One connection listens on its own thread, the other answers tree queries.
        self.listener = x.XOpenDisplay(display.encode())
        self.query = x.XOpenDisplay(display.encode())
        if not self.listener or not self.query:
            raise RuntimeError("cannot open X display " + display)
        x.XSelectInput(self.listener, x.XDefaultRootWindow(self.listener), self.SUBSTRUCTURE_NOTIFY_MASK)
        x.XFlush(self.listener)
        self.maps = []  # (monotonic time, window)
        self.lock = threading.Lock()
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        fd = self.x.XConnectionNumber(self.listener)
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        while self.running:
            select.select([fd], [], [], 0.1)
            now = time.monotonic()
            while self.x.XPending(self.listener):
                self.x.XNextEvent(self.listener, event)
                if int.from_bytes(event.raw[0:4], sys.byteorder) == self.MAP_NOTIFY:
                    # XMapEvent.window: after type, serial, send_event, display and event, each long-aligned.
                    window = ctypes.c_ulong.from_buffer(event, 5 * ctypes.sizeof(ctypes.c_ulong)).value
                    with self.lock:
                        self.maps.append((now, window))

    def top_level(self, window):
        """The root window's child that holds window (its frame)."""
        root, parent, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        children = ctypes.POINTER(ctypes.c_ulong)()
        while True:
            if not self.x.XQueryTree(self.query, window, ctypes.byref(root), ctypes.byref(parent),
                                     ctypes.byref(children), ctypes.byref(count)):
                raise RuntimeError("XQueryTree failed for window %d" % window)
            if children:
                self.x.XFree(children)
            if parent.value == root.value:
                return window
            window = parent.value

    def mapped_at(self, window, since):
        """When the frame of window was first mapped after since, or None."""
        frame = self.top_level(int(window))
        with self.lock:
            times = [t for t, w in self.maps if w == frame and t >= since]
        return min(times) if times else None

    def close(self):
        self.running = False
        self.thread.join()
        self.x.XCloseDisplay(self.listener)
        self.x.XCloseDisplay(self.query)


class Program:
    """One run of one of the two programs, with its own settings directory."""

    def __init__(self, desktop, home, name, argv, title, env, host):
        self.desktop = desktop
        self.home = home
        self.name = name
        self.argv = argv
        self.title = title
        self.env = env
        self.host = host  # the one address Keepwire pings
        self.proc = None
        self.exec_at = None

    def start(self):
        self.stderr = tempfile.TemporaryFile()
        self.exec_at = time.monotonic()
        self.proc = subprocess.Popen(self.argv, env=self.env, cwd=self.home, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr)
        return self

    def _alive(self):
        if self.proc.poll() is not None:
            self.stderr.seek(0)
            raise RuntimeError("%s ended with %s: %s" % (self.name, self.proc.returncode,
                                                         self.stderr.read().decode(errors="replace")))
        return True

    def _visible(self, *conditions):
        self._alive()
        return self.desktop.search("--all", "--onlyvisible", "--pid", str(self.proc.pid), *conditions)

    def window(self):
        found = wait_for(lambda: self._visible("--name", "^%s$" % self.title), 15, step=POLL,
                         what="the window of " + self.name)
        return found[0]

    def window_gone(self):
        wait_for(lambda: not self._visible("--name", "^%s$" % self.title), 5, what=self.name + " to leave the screen")

    def tray_icon(self):
        def small():
            sizes = ((w, self.desktop.geometry(w)) for w in self._visible())
            return [w for w, g in sizes if g["WIDTH"] <= 32 and g["HEIGHT"] <= 32]
        return wait_for(small, 10, what="the tray icon of " + self.name)[0]

    def cpu(self):
        """(utime + stime in seconds, on-CPU time of all threads from schedstat in seconds)."""
        pid = self.proc.pid
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime, stime
        ns = 0
        for task in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                    ns += int(f.read().split()[0])
            except FileNotFoundError:
                pass  # a thread that just ended
        return ticks / CLOCK_TICK, ns / 1e9

    def peak_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmHWM for " + self.name)

    def end(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.proc:
            self.stderr.close()


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="keepwire-footprint.")
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        self.desktop = Desktop(tray=True)
        # Both programs get one environment: a shared home, no session bus (so
        # the tray is trayer's, by XEmbed), no sound device.
        self.env = dict(self.desktop.env, HOME=self.work, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8", TZ="UTC",
                        SDL_AUDIODRIVER="dummy")
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.maps = MapTimes(self.desktop.display)
        self.watcher = EchoWatcher()
        self.programs = []
        self.count = 0

    def close(self):
        for program in self.programs:
            program.end()
        self.watcher.close()
        self.maps.close()
        self.desktop.close()
        shutil.rmtree(self.work, True)

    def program(self, name, minimized, host):
        self.count += 1
        home = os.path.join(self.work, "%s-%d" % (name, self.count))
        config = os.path.join(home, "config")
        env = dict(self.env, XDG_CONFIG_HOME=config)
        if name == "keepwire":
            os.makedirs(os.path.join(config, "keepwire"))
            settings = loopback_settings(os.path.join(config, "keepwire"), Host=host, PingInterval="10",
                                         StartMinimized="1" if minimized else "0")
            with open(os.path.join(config, "keepwire", "KEEPWIRE.INI"), "wb") as f:
                f.write(settings)
            argv, title = [self.args.keepwire], "Keepwire 2.2"
        else:
            os.makedirs(home)
            argv, title = [self.args.minimal] + (["--minimized"] if minimized else []), "Minimal Tray"
        program = Program(self.desktop, home, name, argv, title, env, host)
        self.programs.append(program)
        return program

    def first_echo(self, program):
        """Keepwire's first echo (at 1 s), then its flash; the minimal program has none."""
        if program.name != "keepwire":
            return
        wait_for(lambda: any(to == program.host and t >= program.exec_at for t, to in self.watcher.list()), 6,
                 what="the first echo of keepwire")
        time.sleep(FLASH)

    def windowed(self, name, host):
        """Starts name with its window; returns (program, start-up seconds)."""
        program = self.program(name, False, host).start()
        window = program.window()
        found_at = time.monotonic()
        mapped = self.maps.mapped_at(window, program.exec_at)
        if mapped is None or mapped > found_at:
            raise RuntimeError("no MapNotify seen for the window of " + name)
        self.first_echo(program)
        self.desktop.xdotool("windowminimize", window)
        program.window_gone()
        program.tray_icon()
        return program, mapped - program.exec_at

    def in_tray(self, name, host):
        program = self.program(name, True, host).start()
        program.tray_icon()
        self.first_echo(program)
        if program._visible("--name", "^%s$" % program.title):
            raise RuntimeError(name + " started minimized shows its window")
        return program

    def warm_up(self):
        """One unmeasured start of each, so the first run does not pay for a cold cache alone."""
        for name in ("keepwire", "minimal"):
            program = self.program(name, False, "127.0.0.1").start()
            program.window()
            program.end()

    def run(self, number, order):
        """One run: both programs with their window, then both started in the tray; all four idle together."""
        started = {}
        for name in order:
            program, seconds = self.windowed(name, "127.0.0.1")
            program.startup = seconds
            started[name, "window"] = program
        for name in order:
            started[name, "tray"] = self.in_tray(name, "127.0.0.2")
        time.sleep(SETTLE)
        for program in started.values():
            program.cpu_from, program.idle_from = program.cpu(), time.monotonic()
        time.sleep(self.args.idle)
        for program in started.values():
            cpu_to, idle_to = program.cpu(), time.monotonic()
            program.peak = program.peak_kib()
            program.end()
            program.idle_cpu = tuple((b - a) / (idle_to - program.idle_from) * 100
                                     for a, b in zip(program.cpu_from, cpu_to))
            echoes = [t for t, to in self.watcher.list() if to == program.host and program.idle_from <= t <= idle_to]
            if echoes:
                raise RuntimeError("%s pinged %d times while idle" % (program.name, len(echoes)))
        print("run %d (%s first):" % (number, order[0]), "; ".join(
            "%s %s: %s%.1f MiB, %.4f%% / %.4f%%" % (
                name, mode, "%.1f ms, " % (p.startup * 1000) if mode == "window" else "", p.peak / 1024,
                p.idle_cpu[0], p.idle_cpu[1]) for (name, mode), p in sorted(started.items())), flush=True)
        return started


def ratio(ours, minimal):
    return "%.2f" % (ours / minimal) if minimal else "-"


def report(args, runs):
    def median(name, mode, value):
        return statistics.median(value(run[name, mode]) for run in runs)

    rows = [
        ("start-up to window mapped, ms", "window", lambda p: p.startup * 1000, "%.1f"),
        ("peak resident (VmHWM), MiB: window, then tray", "window", lambda p: p.peak / 1024, "%.1f"),
        ("peak resident (VmHWM), MiB: started in tray", "tray", lambda p: p.peak / 1024, "%.1f"),
        ("idle CPU, % of a core, utime+stime: window, then tray", "window", lambda p: p.idle_cpu[0], "%.4f"),
        ("idle CPU, % of a core, schedstat: window, then tray", "window", lambda p: p.idle_cpu[1], "%.4f"),
        ("idle CPU, % of a core, utime+stime: started in tray", "tray", lambda p: p.idle_cpu[0], "%.4f"),
        ("idle CPU, % of a core, schedstat: started in tray", "tray", lambda p: p.idle_cpu[1], "%.4f"),
    ]
    print()
    print("Footprint: keepwire against minimal_tray, medians of %d runs each, interleaved" % len(runs))
    print("%-54s %9s %9s %6s" % ("", "keepwire", "minimal", "ratio"))
    for label, mode, value, form in rows:
        ours, minimal = median("keepwire", mode, value), median("minimal", mode, value)
        print("%-54s %9s %9s %6s" % (label, form % ours, form % minimal, ratio(ours, minimal)))
    print()
    print("command: %s" % args.command)
    print("start-up: from just before fork+exec to the MapNotify of the window's frame on the root window,")
    print("  timestamped as X delivers it (resolution well under 1 ms). xdotool search, polled every %d ms," % (
        POLL * 1000))
    print("  only finds which window it is: one search takes 10-20 ms and --sync polls every 0.5 s.")
    print("  One unmeasured start of each came first.")
    print("peak resident: VmHWM from /proc/PID/status just before the program is ended, after the idle window.")
    print("idle: %d s in the tray, from %.1f s after the last of a run's four programs was in the tray" % (
        args.idle, SETTLE))
    print("  (Keepwire's after its first echo at 1 s and its flash). utime+stime counts %d ms ticks" % (
        1000 // CLOCK_TICK))
    print("  (%.4f%% of a core over %d s); schedstat sums the on-CPU nanoseconds of the threads alive at" % (
        100 / CLOCK_TICK / args.idle, args.idle))
    print("  both ends. In each run the four programs (each with its window then minimized, and each")
    print("  started in the tray) idle at the same time in the same X server: they are independent")
    print("  processes. Keepwire pings 127.0.0.1 or .2 every 10 minutes; no echo fell in an idle window.")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--keepwire", required=True)
    parser.add_argument("--minimal", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=int, default=60, help="seconds of idle in the tray")
    parser.add_argument("--command", default=" ".join(sys.argv))
    args = parser.parse_args()
    args.keepwire, args.minimal = os.path.abspath(args.keepwire), os.path.abspath(args.minimal)
    if not only_loopback():
        sys.exit("footprint.py: run it through scripts/bench-footprint (it needs a network namespace of its own)")
    use_hosts(hosts_map())
    bench = Bench(args)
    try:
        bench.warm_up()
        runs = []
        for number in range(1, args.runs + 1):
            order = ("keepwire", "minimal") if number % 2 else ("minimal", "keepwire")
            runs.append(bench.run(number, order))
        report(args, runs)
    finally:
        bench.close()


if __name__ == "__main__":
    main()
