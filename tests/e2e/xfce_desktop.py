# SPDX-License-Identifier: GPL-3.0-or-later
"""An Xfce session in Xvfb: xfwm4, a private session bus and, when asked, xfce4-panel.

Everything the session writes (xfconf, caches, the runtime folder) goes under one
folder of the test's. The panel gets a configuration written here: one dark panel
22 px high along the top, a task list and the status tray at its right end.
"""
import os
import subprocess
import time

import dbus

from harness import Desktop, wait_for

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
PANEL_SIZE = 22
PANEL_BACKGROUND = (0x1c, 0x1c, 0x1c)

# configver 2 with panels present: the panel neither migrates nor asks how to start.
PANEL_XML = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="true"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="{size}"/>
      <property name="icon-size" type="uint" value="{size}"/>
      <property name="background-style" type="uint" value="1"/>
      <property name="background-rgba" type="array">
        <value type="double" value="{r}"/>
        <value type="double" value="{g}"/>
        <value type="double" value="{b}"/>
        <value type="double" value="1"/>
      </property>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
        <value type="int" value="3"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist">
      <property name="grouping" type="uint" value="0"/>
    </property>
    <property name="plugin-2" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-3" type="string" value="systray">
      <property name="icon-size" type="int" value="{size}"/>
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
"""


class XfceDesktop(Desktop):
    """Xvfb, a session bus and xfwm4; the panel comes with start_panel()."""

    def __init__(self, root, screen="1024x768x24"):
        self.procs = []
        self.root = root
        self.logs = os.path.join(root, "logs")
        os.makedirs(self.logs)
        read_fd, write_fd = os.pipe()
        self.procs.append(subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen,
                                            "-nolisten", "tcp", "-noreset"],
                                           pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            self.display = ":" + f.readline().strip()
        self.env = self._session_env()
        self._write_panel_config()
        # Started with the session's environment, so what it activates (xfconfd) writes here too.
        self.bus_daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                           env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(self.bus_daemon)
        self.bus_address = self.bus_daemon.stdout.readline().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.bus = dbus.bus.BusConnection(self.bus_address)
        self._spawn("xfwm4", ["xfwm4", "--compositor=off", "--sm-client-disable"])
        wait_for(self._wm_ready, 20, what="xfwm4")

    def close(self):
        self.bus.close()
        super().close()
        self.bus_daemon.stdout.close()

    def _session_env(self):
        # As an Xfce session on X11 sets it up, less the accessibility bus and dconf.
        env = dict(os.environ, DISPLAY=self.display, HOME=os.path.join(self.root, "home"), XDG_SESSION_TYPE="x11",
                   XDG_CURRENT_DESKTOP="XFCE", NO_AT_BRIDGE="1", GSETTINGS_BACKEND="memory", GTK_A11Y="none")
        for name in ("QT_QPA_PLATFORM", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        for name, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                             ("XDG_DATA_HOME", "data"), ("XDG_RUNTIME_DIR", "runtime")):
            env[name] = os.path.join(self.root, folder)
            os.makedirs(env[name], mode=0o700)
        os.makedirs(env["HOME"])
        return env

    def _write_panel_config(self):
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(folder)
        r, g, b = (c / 255 for c in PANEL_BACKGROUND)
        with open(os.path.join(folder, "xfce4-panel.xml"), "w") as f:
            f.write(PANEL_XML.format(size=PANEL_SIZE, r=r, g=g, b=b))

    def _spawn(self, name, args):
        log = open(os.path.join(self.logs, name + ".log"), "wb")
        proc = subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.procs.append(proc)
        return proc

    def start_panel(self):
        """Starts xfce4-panel; returns the seconds until its status tray hosts items."""
        started = time.monotonic()
        self._spawn("xfce4-panel", ["xfce4-panel", "--sm-client-disable", "--disable-wm-check"])
        wait_for(lambda: self.has_owner(WATCHER) and self.watcher_property("IsStatusNotifierHostRegistered"),
                 30, step=0.1, what="the panel's status tray")
        return time.monotonic() - started

    def has_owner(self, name):
        return bool(self.bus.name_has_owner(name))

    def watcher_property(self, name):
        try:
            obj = self.bus.get_object(WATCHER, "/StatusNotifierWatcher", introspect=False)
            return obj.Get(WATCHER, name, dbus_interface=dbus.PROPERTIES_IFACE, timeout=5)
        except dbus.DBusException:
            return None

    def items(self):
        """The items registered with the panel's watcher, as (service, path)."""
        found = []
        for entry in self.watcher_property("RegisteredStatusNotifierItems") or []:
            entry = str(entry)
            slash = entry.find("/")
            found.append((entry, "/StatusNotifierItem") if slash < 0 else (entry[:slash], entry[slash:]))
        return found

    def item_property(self, item, name):
        obj = self.bus.get_object(item[0], item[1], introspect=False)
        return obj.Get(ITEM, name, dbus_interface=dbus.PROPERTIES_IFACE, timeout=5)

    def activate(self, item, x=0, y=0):
        obj = self.bus.get_object(item[0], item[1], introspect=False)
        obj.Activate(dbus.Int32(x), dbus.Int32(y), dbus_interface=ITEM, timeout=5)

    def client_list(self):
        out = self.x_client("xprop", "-root", "-notype", "_NET_CLIENT_LIST").stdout
        return [int(w, 16) for w in out.replace(",", " ").split() if w.startswith("0x")]

    def window_property(self, window, name):
        return self.x_client("xprop", "-id", str(window), "-notype", name).stdout

    def mapped(self, window):
        out = self.x_client("xwininfo", "-id", str(window)).stdout
        return "IsViewable" in out

    def tray_icons(self):
        """Boxes (x0, y0, x1, y1) of what is drawn on the panel's last 200 px, right to left."""
        # A window mapped or unmapped during the capture makes X refuse it now and then.
        for attempt in range(5):
            try:
                width, _, pixel = self.screenshot()
                break
            except AssertionError:
                if attempt == 4:
                    raise
                time.sleep(0.1)
        boxes = []
        for x in range(width - 1, width - 200, -1):
            ys = [y for y in range(PANEL_SIZE)
                  if max(abs(a - b) for a, b in zip(pixel(x, y), PANEL_BACKGROUND)) > 40]
            if not ys:
                boxes.append(None)
            elif boxes and boxes[-1]:
                x0, y0, x1, y1 = boxes[-1]
                boxes[-1] = (x, min(y0, ys[0]), x1, max(y1, ys[-1] + 1))
            else:
                boxes.append((x, ys[0], x + 1, ys[-1] + 1))
        return [box for box in boxes if box]
