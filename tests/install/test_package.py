# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package that tests/install/make-package built and unpacked: its
layout and control data, the hardening of its program, lintian --pedantic and
the AppStream validator. KEEPWIRE_PACKAGE_DIR holds the .deb,
KEEPWIRE_PACKAGE_ROOT the unpacked tree; without them the test is skipped.
Run one group by its class name: Contents, Lintian or AppStream."""
import glob
import gzip
import io
import os
import re
import struct
import subprocess
import sys
import tarfile
import unittest

PACKAGE_DIR = os.environ.get("KEEPWIRE_PACKAGE_DIR", "")
ROOT = os.environ.get("KEEPWIRE_PACKAGE_ROOT", "")
DOC = "usr/share/doc/keepwire"
MODULE_DIR = "usr/lib/%s/keepwire/" % subprocess.run(
    ["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], capture_output=True, text=True, check=True).stdout.strip()
MODULE = MODULE_DIR + "keepwire-update.so"
HISTORY_MODULE = MODULE_DIR + "keepwire-history.so"


def deb_path():
    debs = glob.glob(os.path.join(PACKAGE_DIR, "keepwire_*.deb"))
    return debs[0] if len(debs) == 1 else None


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True)


def control():
    out = run("dpkg-deb", "--field", deb_path())
    assert out.returncode == 0, out.stderr
    fields = {}
    for line in out.stdout.splitlines():
        if line and not line.startswith(" "):
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    return fields


def files_below(root):
    """Every file and link of the tree, relative to it."""
    out = set()
    for folder, _, names in os.walk(root):
        for name in names:
            out.add(os.path.relpath(os.path.join(folder, name), root))
    return out


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class Contents(unittest.TestCase):
    def test_control(self):
        fields = control()
        self.assertEqual(fields["Package"], "keepwire")
        self.assertEqual(fields["Version"], "2.2-1")
        self.assertEqual(fields["Architecture"], run("dpkg", "--print-architecture").stdout.strip())
        self.assertEqual(os.path.basename(deb_path()), "keepwire_2.2-1_%s.deb" % fields["Architecture"])
        depends = [d.strip().split(" ")[0] for d in fields["Depends"].split(",")]
        # setcap for the post-install script; the libraries read off the binary and the check's module;
        # SDL, loaded at the first cue.
        for name in ("libcap2-bin", "libc6", "libqt6core6", "libqt6widgets6", "libqt6network6", "libsdl2-2.0-0"):
            self.assertIn(name, depends)
        total = sum(os.lstat(os.path.join(ROOT, f)).st_size for f in files_below(ROOT))
        self.assertGreaterEqual(int(fields["Installed-Size"]) * 1024, total)

    def test_layout(self):
        files = files_below(ROOT)
        expected = {
            "usr/bin/keepwire",
            MODULE,
            HISTORY_MODULE,
            "usr/share/applications/keepwire.desktop",
            "usr/share/metainfo/io.github.keepwire.keepwire.metainfo.xml",
            "usr/share/keepwire/Startup.wav", "usr/share/keepwire/Success.wav", "usr/share/keepwire/Error.wav",
            "usr/share/keepwire/translations/keepwire_de.qm", "usr/share/keepwire/translations/keepwire_fr.qm",
            "usr/share/man/man1/keepwire.1.gz",
            DOC + "/copyright", DOC + "/changelog.gz", DOC + "/changelog.Debian.gz",
            "usr/share/lintian/overrides/keepwire",
            "usr/share/dbus-1/interfaces/io.github.keepwire.keepwire.xml",
            "usr/share/icons/hicolor/scalable/apps/keepwire.svg",
        }
        icons = {f for f in files if re.fullmatch(r"usr/share/icons/hicolor/\d+x\d+/apps/keepwire\.png", f)}
        self.assertGreaterEqual(len(icons), 6)
        self.assertEqual(files, expected | icons)
        for icon in icons:
            side = int(re.search(r"/(\d+)x\1/", icon).group(1))
            self.assertEqual(png_size(os.path.join(ROOT, icon)), (side, side), icon)
        for f in files:
            mode = os.lstat(os.path.join(ROOT, f)).st_mode & 0o7777
            self.assertEqual(mode, 0o755 if f == "usr/bin/keepwire" else 0o644, f)

    def test_maintainer_scripts(self):
        tar = subprocess.run(["dpkg-deb", "--ctrl-tarfile", deb_path()], capture_output=True, check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
            names = {os.path.basename(m.name) for m in archive.getmembers() if m.isfile()}
            postinst = archive.extractfile("./postinst").read().decode()
        # Removing needs no step of its own.
        self.assertEqual(names, {"control", "md5sums", "postinst"})
        self.assertRegex(postinst, r'if \[ "\$1" = configure \]; then\n\s+if ! setcap cap_net_raw\+ep /usr/bin/keepwire;')

    def test_docs(self):
        with open(os.path.join(ROOT, DOC, "copyright")) as f:
            copyright = f.read()
        self.assertTrue(copyright.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("\nFiles: *\nCopyright: 2026 the Keepwire developers\nLicense: GPL-3.0-or-later\n", copyright)
        self.assertIn("\nLicense: GPL-3.0-or-later\n", copyright)
        self.assertIn('"/usr/share/common-licenses/GPL-3"', copyright)
        for name, first in (("changelog.Debian.gz", "keepwire (2.2-1) unstable; urgency=medium"),
                            ("changelog.gz", "Version 2.2")):
            path = os.path.join(ROOT, DOC, name)
            with gzip.open(path, "rt") as f:
                self.assertEqual(f.readline().rstrip("\n"), first)
        for path in glob.glob(os.path.join(ROOT, "usr/share/**/*.gz"), recursive=True):
            with open(path, "rb") as f:
                whole = f.read()
            mtime, = struct.unpack("<I", whole[4:8])
            # gzip -9n: no time stamp, no name, the best compression flag.
            self.assertEqual((whole[3], mtime, whole[8]), (0, 0, 2), path)
            self.assertTrue(gzip.decompress(whole), path)

    def test_program_is_stripped_and_hardened(self):
        program = os.path.join(ROOT, "usr/bin/keepwire")
        for binary in (program, os.path.join(ROOT, MODULE), os.path.join(ROOT, HISTORY_MODULE)):
            sections = run("readelf", "-SW", binary).stdout
            for section in (".symtab", ".debug_info", ".comment"):
                self.assertNotIn(section + " ", sections, binary)
            self.assertIn("GNU_RELRO", run("readelf", "-lW", binary).stdout, binary)
        # Only the program needs the network library, and only for its check.
        self.assertNotIn("libQt6Network", run("readelf", "-d", program).stdout)
        self.assertIn("DYN (Position-Independent Executable file)", run("readelf", "-h", program).stdout)
        self.assertIn("GNU_RELRO", run("readelf", "-lW", program).stdout)
        dynamic = run("readelf", "-d", program).stdout
        self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags: NOW PIE")
        symbols = run("readelf", "-sW", "--dyn-syms", program).stdout
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r"__\w+_chk@")  # fortified functions

    def test_desktop_entry(self):
        path = os.path.join(ROOT, "usr/share/applications/keepwire.desktop")
        out = run("desktop-file-validate", path)
        self.assertEqual((out.returncode, out.stdout + out.stderr), (0, ""))
        with open(path) as f:
            lines = f.read().splitlines()
        for line in ("Exec=keepwire", "TryExec=keepwire", "Icon=keepwire", "Categories=Network;",
                     "Keywords=ping;keep-alive;network;connection;"):
            self.assertIn(line, lines)


class Lintian(unittest.TestCase):
    def test_no_error_or_warning(self):
        out = run("lintian", "--pedantic", "--info", "--display-experimental", deb_path())
        report = out.stdout.strip()
        print(report or "lintian: nothing to report")
        tags = [line for line in report.splitlines() if re.match(r"^[EW]: ", line)]
        self.assertEqual(tags, [])
        self.assertEqual(out.returncode, 0, out.stderr)


class AppStream(unittest.TestCase):
    def test_entry_and_tree_validate(self):
        metainfo = os.path.join(ROOT, "usr/share/metainfo/io.github.keepwire.keepwire.metainfo.xml")
        for args in (["validate", metainfo], ["validate-tree", ROOT]):
            out = run("appstreamcli", *args, "--pedantic", "--no-net")
            print(out.stdout.strip())
            # Not even a pedantic note.
            self.assertEqual(re.findall(r"^[EWIP]: .*", out.stdout, re.M), [])
            self.assertEqual(out.returncode, 0, out.stdout + out.stderr)


if __name__ == "__main__":
    if not (deb_path() and os.path.isdir(ROOT)):
        print("no unpacked package in %s: skipped" % (ROOT or "(KEEPWIRE_PACKAGE_ROOT unset)"))
        sys.exit(77)
    unittest.main(verbosity=2)
