# SPDX-License-Identifier: GPL-3.0-or-later
"""A headless sway session run as an unprivileged user, with a private bus and waybar's tray when asked.

sway will not run as root, so the compositor, the bus, the panel and every
client here run as `nobody`. Everything they write stays in one temporary
folder: HOME, the runtime dir, the caches, and the X lock and socket of
XWayland, which sees that folder as its /tmp (clients reach it through the
abstract socket, as libxcb tries first).
"""
import grp
import json
import os
import pwd
import shutil
import subprocess
import tempfile
import time

from harness import stop_all, wait_for

USER, GROUP = "nobody", "nogroup"
AS_USER = ["setpriv", "--reuid=" + USER, "--regid=" + GROUP, "--clear-groups"]
WATCHER = ("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher")
ITEM = "org.kde.StatusNotifierItem"
BUS_CONFIG = """<busconfig>
  <type>session</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
WAYBAR_CONFIG = {"layer": "top", "position": "top", "height": 24, "modules-left": [], "modules-center": [],
                 "modules-right": ["tray"], "tray": {"icon-size": 16, "spacing": 4}}
WAYBAR_STYLE = ("* { border: none; border-radius: 0; min-height: 0; } window#waybar { background: #1e1e2e; }\n"
                "#tray { padding: 0 8px; }\n")


def chown_tree(path):
    """Gives path and all below it to the session's user."""
    uid, gid = pwd.getpwnam(USER).pw_uid, grp.getgrnam(GROUP).gr_gid
    os.lchown(path, uid, gid)
    for folder, dirs, files in os.walk(path):
        for name in dirs + files:
            os.lchown(os.path.join(folder, name), uid, gid)


class SwayDesktop:
    """sway on a headless output of a fixed size, XWayland on demand, a session bus; waybar on start_waybar()."""

    def __init__(self, size=(1024, 768)):
        self.procs = []
        self.waybar = None
        self.root = tempfile.mkdtemp(prefix="keepwire-sway.")
        self.run_dir = self.path("run")
        self.home = self.path("home")
        self.x_tmp = self.path("xtmp")
        for folder in (self.run_dir, self.home, self.x_tmp):
            os.mkdir(folder, 0o700)
        chown_tree(self.root)
        # XWayland's /tmp: sticky and open like the real one, with this folder seen at its usual path inside.
        os.makedirs(os.path.join(self.x_tmp, ".X11-unix"))
        os.mkdir(os.path.join(self.x_tmp, os.path.basename(self.root)))
        for folder in (self.x_tmp, os.path.join(self.x_tmp, ".X11-unix")):
            os.chmod(folder, 0o1777)
        self.env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LANG": "C.UTF-8", "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.run_dir, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"), "TMPDIR": self.run_dir,
                    "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.run_dir, "bus"),
                    # No accessibility bus, no dconf, no gvfs: nothing for the toolkits to start or write.
                    "NO_AT_BRIDGE": "1", "GSETTINGS_BACKEND": "memory", "GIO_USE_VFS": "local"}
        try:
            self._start_bus()
            self._start_sway(size)
        except BaseException:
            self.close()
            raise

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)
        shutil.chown(self.path(name), USER, GROUP)
        return self.path(name)

    def spawn(self, name, args, env=None, prefix=()):
        """A long-running process of the session, as the user, its output kept in name.log."""
        log = open(self.path(name + ".log"), "wb")
        proc = subprocess.Popen(list(prefix) + AS_USER + list(args), env=dict(self.env, **(env or {})),
                                cwd=self.home, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.procs.append(proc)
        return proc

    def log(self, name):
        with open(self.path(name + ".log"), errors="replace") as f:
            return f.read()

    def run(self, *args, timeout=20):
        """A short command as the user; one that does not finish in time fails the test."""
        try:
            return subprocess.run(AS_USER + list(args), env=self.env, cwd=self.home, capture_output=True,
                                  text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("%s did not finish within %d s" % (" ".join(args), timeout))

    def _start_bus(self):
        config = self.write("bus.conf", BUS_CONFIG % os.path.join(self.run_dir, "bus"))
        self.spawn("bus", ["dbus-daemon", "--config-file=" + config, "--nofork"])
        wait_for(lambda: self.run("busctl", "--user", "status").returncode == 0, 30, what="the session bus")

    def _start_sway(self, size):
        config = self.write("sway.conf", "xwayland enable\noutput HEADLESS-1 mode %dx%d position 0 0\n" % size)
        inner = os.path.join(self.x_tmp, os.path.basename(self.root))
        # A mount namespace of sway's own, where x_tmp is /tmp.
        mounts = "mount --bind %s %s && mount --rbind %s /tmp && exec \"$@\"" % (self.root, inner, self.x_tmp)
        self.sway = self.spawn("sway", ["sway", "-c", config],
                               env={"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                                    "WLR_RENDERER": "pixman"},
                               prefix=["unshare", "--mount", "--propagation", "private", "sh", "-c", mounts, "sh"])

        def ready():
            if self.sway.poll() is not None:
                raise AssertionError("sway ended (%s):\n%s" % (self.sway.returncode, self.log("sway")))
            sockets = os.listdir(self.run_dir)
            ipc = [name for name in sockets if name.startswith("sway-ipc.")]
            wayland = [name for name in sockets if name.startswith("wayland-") and not name.endswith(".lock")]
            displays = os.listdir(os.path.join(self.x_tmp, ".X11-unix"))
            return ipc and wayland and displays and (ipc[0], wayland[0], displays[0])

        ipc, wayland, display = wait_for(ready, 20, what="sway's sockets")
        self.env.update(SWAYSOCK=os.path.join(self.run_dir, ipc), WAYLAND_DISPLAY=wayland,
                        DISPLAY=":" + display.lstrip("X"))
        wait_for(lambda: self.run("swaymsg", "-t", "get_outputs").returncode == 0, 15, what="sway's IPC")

    def start_waybar(self):
        """waybar with the tray module alone; returns when it hosts the tray."""
        config = self.write("waybar.json", json.dumps(WAYBAR_CONFIG))
        style = self.write("waybar.css", WAYBAR_STYLE)
        self.waybar_started = time.monotonic()
        self.waybar = self.spawn("waybar", ["waybar", "-c", config, "-s", style])
        wait_for(self.hosting, 20, what="waybar to host the tray")
        self.waybar_hosting = time.monotonic()

    def hosting(self):
        if self.waybar and self.waybar.poll() is not None:
            raise AssertionError("waybar ended (%s):\n%s" % (self.waybar.returncode, self.log("waybar")))
        out = self.run("busctl", "--user", "get-property", *WATCHER, "IsStatusNotifierHostRegistered")
        return out.returncode == 0 and out.stdout.strip() == "b true"

    # The tray, as the panel sees it.

    def items(self):
        """The watcher's registered items as (service, path)."""
        out = self.run("busctl", "--user", "--json=short", "get-property", *WATCHER,
                       "RegisteredStatusNotifierItems")
        if out.returncode != 0:
            return []
        items = []
        for entry in json.loads(out.stdout)["data"]:
            service, slash, path = entry.partition("/")
            items.append((service, slash + path if slash else "/StatusNotifierItem"))
        return items

    def item_property(self, item, name):
        out = self.run("busctl", "--user", "--json=short", "get-property", item[0], item[1], ITEM, name)
        assert out.returncode == 0, out.stderr
        return json.loads(out.stdout)["data"]

    def activate(self, item):
        out = self.run("busctl", "--user", "call", item[0], item[1], ITEM, "Activate", "ii", "0", "0")
        assert out.returncode == 0, out.stderr

    def choose(self, item, label):
        """Clicks the item's menu entry of this label (mnemonic marks left out) as a panel does."""
        menu = self.item_property(item, "Menu")
        out = self.run("busctl", "--user", "--json=short", "--", "call", item[0], menu, "com.canonical.dbusmenu",
                       "GetLayout", "iias", "0", "-1", "0")
        assert out.returncode == 0, out.stderr
        found = {}

        def walk(node):
            entry_id, props, children = node
            text = props.get("label", {}).get("data", "").replace("_", "")
            found[text] = entry_id
            for child in children:
                walk(child["data"])

        walk(json.loads(out.stdout)["data"][1])
        assert label in found, "no %r in the menu: %s" % (label, sorted(found))
        out = self.run("busctl", "--user", "call", item[0], menu, "com.canonical.dbusmenu", "Event", "isvu",
                       str(found[label]), "clicked", "s", "", "0")
        assert out.returncode == 0, out.stderr

    # Windows, as sway sees them.

    def windows(self, name):
        """Every view of this title in sway's tree, as its tree node."""
        out = self.run("swaymsg", "-t", "get_tree")
        assert out.returncode == 0, out.stderr
        found = []
        nodes = [json.loads(out.stdout)]
        while nodes:
            node = nodes.pop()
            if node.get("name") == name and node.get("type") in ("con", "floating_con"):
                found.append(node)
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return found

    def visible(self, name):
        return any(node.get("visible") for node in self.windows(name))

    def screenshot(self, path, region=None):
        """grim's PNG of the output, or of region (x, y, width, height), copied to path."""
        shot = self.path("shot.png")
        args = ["grim"] + (["-g", "%d,%d %dx%d" % region] if region else []) + [shot]
        out = self.run(*args)
        assert out.returncode == 0, out.stderr
        shutil.copyfile(shot, path)
        os.unlink(shot)

    def close(self):
        stop_all(self.procs)
        shutil.rmtree(self.root, True)
