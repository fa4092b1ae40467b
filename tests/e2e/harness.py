# SPDX-License-Identifier: GPL-3.0-or-later
"""The real Keepwire in a real X server, driven from outside as a person would.

Each test runs in a network and mount namespace of its own (loopback only),
with its own /etc/hosts that maps every built-in host to a loopback address,
an Xvfb display with openbox and, when asked, trayer as the tray host.
"""
import faulthandler
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KEEPWIRE = os.environ.get("KEEPWIRE_BIN", os.path.join(ROOT, "build", "bin", "keepwire"))
# libfaketime, preloaded with FAKETIME set into the program alone, not through the faketime program: the process
# that makes its shared memory and semaphore (the first that loads it) leaves them in /dev/shm for good when it
# execs or is killed.
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"


def project_version():
    """The version the build gives the program, from the top-level CMakeLists.txt."""
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(Keepwire VERSION ([0-9.]+)", f.read()).group(1)


# The main window's title, and the report boxes' too.
TITLE = "Keepwire " + project_version()


def isolate():
    """Re-runs this script in fresh namespaces, once."""
    if os.environ.get("KW_E2E_ISOLATED") == "1":
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        allow_ping_sockets(True)
        return
    env = dict(os.environ, KW_E2E_ISOLATED="1")
    args = ["unshare", "--net", "--mount", "--propagation", "private", sys.executable] + sys.argv
    if os.geteuid() != 0:
        args[1:1] = ["--user", "--map-root-user"]
    os.execvpe(args[0], args, env)


def allow_ping_sockets(allowed):
    """net.ipv4.ping_group_range of this namespace: every group, or none."""
    with open("/proc/sys/net/ipv4/ping_group_range", "w") as f:
        try:
            f.write("0 2147483647" if allowed else "1 0")
            f.flush()
        except OSError:
            pass


def uid_mapped(uid):
    """Whether uid exists in this user namespace (as root, every uid does)."""
    with open("/proc/self/uid_map") as f:
        for line in f:
            inside, _, count = (int(field) for field in line.split())
            if inside <= uid < inside + count:
                return True
    return False


def builtin_names():
    """The default host, the five list hosts and the fallback host, as the program's source gives them."""
    with open(os.path.join(ROOT, "src", "core", "settings", "BuiltinHosts.h")) as f:
        names = re.findall(r'QStringLiteral\("([^"]+)"\)', f.read())
    assert len(names) == 7, names
    return names[0], names[1:6], names[6]


def builtin_hosts():
    default, listed, fallback = builtin_names()
    return list(dict.fromkeys([default] + listed + [fallback]))


def default_file(config_dir):
    """The default settings file, byte for byte."""
    default, listed, _ = builtin_names()
    lines = ["[Keepwire]", "Version=2.2", "RandomP=0", "Enabled=1", "Host=" + default, "HostCycle=1",
             "PingInterval=10", "", "[Options]", "LogToFile=0", "LogFile=" + config_dir + "/Keepwire.log",
             "TimeOut=5", "Errors=1,1,1", "RandomHosts=1", "RandomMax=15", "StartMinimized=0",
             'StartWav=1,"Startup.wav"', 'SuccessWav=1,"Success.wav"', 'ErrorWav=1,"Error.wav"', "", "[Hosts]"]
    lines += ["n%d=%s" % (i + 1, host) for i, host in enumerate(listed)]
    return "".join(line + "\r\n" for line in lines).encode()


def loopback_settings(config_dir, **changes):
    """The default file with loopback hosts, no sounds and the given lines replaced."""
    data = default_file(config_dir).decode()
    lines = data.split("\r\n")
    values = {"Host": "127.0.0.1", "HostCycle": "0", "StartWav": '0,"startup.wav"', "SuccessWav": '0,"success.wav"',
              "ErrorWav": '0,"error.wav"', "Errors": "0,1,0"}
    values.update(changes)
    for i, line in enumerate(lines):
        key = line.split("=", 1)[0]
        if key in values:
            lines[i] = "%s=%s" % (key, values[key])
    return "\r\n".join(lines).encode()


def write_wave(path, seconds=0.2, value=8000):
    """A small wave file of one sample value."""
    import wave
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(22050)
        w.writeframes(struct.pack("<h", value) * int(22050 * seconds))


def hosts_map():
    return {name: "127.0.0.%d" % (i + 1) for i, name in enumerate(builtin_hosts())}


_hosts_file = None


def use_hosts(mapping):
    global _hosts_file
    _hosts_file = tempfile.NamedTemporaryFile("w", prefix="hosts.", delete=False)
    _hosts_file.write("127.0.0.1 localhost\n")
    for name, address in mapping.items():
        _hosts_file.write("%s %s\n" % (address, name))
    _hosts_file.close()
    subprocess.run(["umount", "-l", "/etc/hosts"], stderr=subprocess.DEVNULL)
    subprocess.run(["mount", "--bind", _hosts_file.name, "/etc/hosts"], check=True)
    # The mount holds the file; its name is no longer needed.
    os.unlink(_hosts_file.name)


def wait_for(predicate, timeout, step=0.05, what="condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise AssertionError("timed out after %.1fs waiting for %s" % (timeout, what))


class EchoWatcher:
    """Sees every ICMP echo request sent on loopback in this namespace."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
        self.echoes = []  # (monotonic time, destination)
        self.lock = threading.Lock()
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while self.running:
            ready, _, _ = select.select([self.sock], [], [], 0.1)
            if not ready:
                continue
            packet, _ = self.sock.recvfrom(2048)
            header = (packet[0] & 0x0F) * 4
            if len(packet) > header and packet[header] == 8:
                with self.lock:
                    self.echoes.append((time.monotonic(), socket.inet_ntoa(packet[16:20])))

    def count(self):
        with self.lock:
            return len(self.echoes)

    def list(self):
        with self.lock:
            return list(self.echoes)

    def close(self):
        self.running = False
        self.thread.join()
        self.sock.close()


def stop_all(procs):
    """Ends the processes, the last started first; one that does not go within 5 s is killed."""
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.terminate()
    for proc in procs:
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Desktop:
    """Xvfb with openbox and, optionally, trayer."""

    def __init__(self, tray=True, screen="1024x768x24"):
        self.procs = []
        read_fd, write_fd = os.pipe()
        # -noreset: otherwise the server resets whenever its last client leaves, and
        # a client that connects during the reset (the window manager, a probe) can
        # be dropped or hang.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp",
                                 "-noreset"],
                                pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("QT_QPA_PLATFORM", None)
        self._start_window_manager()
        if tray:
            self.procs.append(subprocess.Popen(["trayer", "--edge", "bottom", "--align", "right", "--widthtype",
                                                "request", "--height", "22", "--SetDockType", "true"],
                                               env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for(lambda: self.search("--class", "trayer"), 10, what="trayer")

    def _wm_ready(self):
        return "window id" in self.x_client("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout

    def _openbox_started(self):
        # openbox names itself on the root at once, but lists its clients
        # only once it has started and manages windows: one mapped in
        # between, as trayer's panel was, left it framing nothing at all.
        out = self.x_client("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST").stdout
        return "window id" in out and "_NET_CLIENT_LIST(WINDOW)" in out

    def _start_window_manager(self):
        """openbox, once it has started and framed a first window."""
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(self._openbox_started, 10, what="openbox")
        probe = subprocess.Popen(["xmessage", "-name", "kw-probe", "-title", "kw-probe", "probe"], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def framed():
            found = self.search("--onlyvisible", "--name", "^kw-probe$")
            return found and "_NET_FRAME_EXTENTS(CARDINAL)" in self.x_client(
                "xprop", "-id", found[0], "_NET_FRAME_EXTENTS").stdout
        try:
            wait_for(framed, 10, what="openbox to frame a first window")
        finally:
            stop_all([probe])

    def x_client(self, *args, text=True):
        """Runs an X client on this display; one that does not finish in time fails the test."""
        try:
            return subprocess.run(list(args), env=self.env, capture_output=True, text=text, timeout=20)
        except subprocess.TimeoutExpired:
            raise AssertionError("%s did not finish within 20 s" % " ".join(args))

    def xdotool(self, *args, check=True):
        out = self.x_client("xdotool", *args)
        if out.returncode != 0:
            if check:
                raise AssertionError("xdotool %s failed: %s" % (" ".join(args), out.stderr.strip()))
            return None
        return out.stdout.strip()

    def search(self, *args):
        out = self.xdotool("search", *args, check=False)
        return out.split() if out else []

    def titled(self, visible=True):
        """The windows with the program's title: the main window and the report boxes it owns."""
        return self.search(*(["--onlyvisible"] if visible else []), "--name", "^%s$" % re.escape(TITLE))

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines())
        return {k: int(v) for k, v in values.items() if k in ("X", "Y", "WIDTH", "HEIGHT")}

    def screenshot(self):
        """The root window as (width, height, pixel(x, y) -> (r, g, b))."""
        out = self.x_client("xwd", "-root", "-silent", text=False)
        assert out.returncode == 0, out.stderr
        data = out.stdout
        header_size, = struct.unpack(">I", data[0:4])
        fields = struct.unpack(">25I", data[:100])
        width, height = fields[4], fields[5]
        bits_per_pixel, bytes_per_line = fields[11], fields[12]
        ncolors = fields[19]
        assert bits_per_pixel in (24, 32), bits_per_pixel
        size = bits_per_pixel // 8
        start = header_size + ncolors * 12
        byte_order = fields[7]  # 0 = LSBFirst

        def pixel(x, y):
            offset = start + y * bytes_per_line + x * size
            b = data[offset:offset + size]
            return (b[2], b[1], b[0]) if byte_order == 0 else (b[-3], b[-2], b[-1])

        return width, height, pixel

    def close(self):
        stop_all(self.procs)


class Keepwire:
    """One run of the real program in its own settings and working directory."""

    def __init__(self, desktop, home, cwd=None, env=None, prefix=()):
        self.desktop = desktop
        self.prefix = list(prefix)
        self.home = home
        self.config = os.path.join(home, "config", "keepwire")
        self.cwd = cwd or home
        self.env = dict(desktop.env, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_DATA_HOME=os.path.join(home, "data"), XDG_STATE_HOME=os.path.join(home, "state"),
                        HOME=home, LC_ALL="C.UTF-8",
                        TZ="UTC", SDL_AUDIODRIVER="dummy",
                        ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
        self.env.update(env or {})
        self.proc = None
        self.started = None

    @property
    def settings_path(self):
        return os.path.join(self.config, "KEEPWIRE.INI")

    @property
    def sounds(self):
        """The user's data folder: a relative cue path names a file in it."""
        return os.path.join(self.home, "data", "keepwire")

    def write_wave(self, name, **kwargs):
        os.makedirs(self.sounds, exist_ok=True)
        write_wave(os.path.join(self.sounds, name), **kwargs)

    def write_settings(self, data):
        os.makedirs(self.config, exist_ok=True)
        with open(self.settings_path, "wb") as f:
            f.write(data)

    def read(self, name):
        with open(os.path.join(self.config, name), "rb") as f:
            return f.read()

    def start(self, stderr=None, args=()):
        """stderr: a descriptor of the test's in place of the captured standard error."""
        self.started = time.monotonic()
        self.stderr = tempfile.TemporaryFile() if stderr is None else None
        self.proc = subprocess.Popen(self.prefix + [KEEPWIRE] + list(args), env=self.env, cwd=self.cwd,
                                     stderr=self.stderr if stderr is None else stderr)
        return self

    def window(self, timeout=15, visible=True):
        found = wait_for(lambda: self.desktop.titled(visible), timeout, what="the main window")
        return found[0]

    def keys(self, *keys):
        window = self.window()
        self.desktop.xdotool("windowactivate", "--sync", window)
        for key in keys:
            self.desktop.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.15)

    def ping_by_apply(self, done):
        """Random switched and switched back, then Apply: one echo at once; done tells it came."""
        for attempt in range(5):
            self.keys("alt+r", "alt+r", "alt+a")
            try:
                wait_for(done, 3, what="the ping of Apply")
                return
            except AssertionError:
                if attempt == 4:
                    raise

    def wait(self, timeout=15):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise AssertionError("Keepwire did not end within %ss" % timeout)

    def errors(self):
        if self.stderr is None:
            return "(standard error not captured)"
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.proc and self.stderr:
            self.stderr.close()


class SessionBus:
    """A private D-Bus session bus for one test."""

    def __init__(self):
        self.proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.proc.stdout.readline().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait(5)


class BusPeer:
    """A small Python service on the bus: started, its "ready" line awaited, its lines collected as they come."""

    def __init__(self, bus, script, what):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address)
        self.proc = subprocess.Popen([sys.executable, script], env=env, stdout=subprocess.PIPE, text=True)
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()
        wait_for(lambda: "ready" in self.lines, 10, what=what)

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.strip())

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(5)


class E2ECase(unittest.TestCase):
    tray = True
    screen = "1024x768x24"

    def setUp(self):
        self.desktop = Desktop(tray=self.tray, screen=self.screen)
        self.addCleanup(self.desktop.close)
        self.home = tempfile.mkdtemp(prefix="keepwire-e2e.")
        self.addCleanup(shutil.rmtree, self.home, True)
        self.watcher = EchoWatcher()
        self.addCleanup(self.watcher.close)
        self.runs = []
        self.addCleanup(self._kill_runs)

    def _kill_runs(self):
        for run in self.runs:
            run.kill()

    def keepwire(self, **kwargs):
        run = Keepwire(self.desktop, self.home, **kwargs)
        self.runs.append(run)
        return run


def main():
    isolate()
    # A hang shows where it is, well before ctest's own time-out.
    faulthandler.dump_traceback_later(180, exit=True)
    use_hosts(hosts_map())
    unittest.main(verbosity=2)
