# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program's command line, run with nothing around it: no display and
an empty environment. What it answers, that it answers before it opens a
socket or touches its settings, and that the manual page tells the same.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KEEPWIRE = os.environ["KEEPWIRE_BIN"]
MAN_PAGE = os.path.join(ROOT, "data", "keepwire.1")
HINT = " Try 'keepwire --help'.\n"


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(Keepwire VERSION ([0-9.]+)", f.read()).group(1)


VERSION_LINE = "keepwire %s\n" % project_version()

# Arguments, exit status, standard output (None: starts with the usage line),
# standard error.
CASES = [
    (["--version"], 0, VERSION_LINE, ""),
    (["-v"], 0, VERSION_LINE, ""),
    (["--help"], 0, None, ""),
    (["-h"], 0, None, ""),
    # Qt's own options are passed on, with their values.
    (["-style", "fusion", "-session=1a2b", "--version"], 0, VERSION_LINE, ""),
    (["-platform", "offscreen", "-reverse", "--help"], 0, None, ""),
    (["--frobnicate"], 2, "", "keepwire: Unknown option 'frobnicate'." + HINT),
    (["-x", "--version"], 2, "", "keepwire: Unknown option 'x'." + HINT),
    (["127.0.0.1"], 2, "", "keepwire: Unexpected argument '127.0.0.1'." + HINT),
    (["-style"], 2, "", "keepwire: Missing value after '-style'." + HINT),
    (["--version=3"], 2, "", "keepwire: Unexpected value after '--version'." + HINT),
]


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="keepwire-cli.")
        self.addCleanup(shutil.rmtree, self.home, True)
        self.trace = tempfile.NamedTemporaryFile(prefix="keepwire-cli.", suffix=".strace")
        self.addCleanup(self.trace.close)

    def keepwire(self, args, env):
        return subprocess.run([KEEPWIRE] + args, env=env, cwd=self.home, capture_output=True, text=True,
                              timeout=30)

    def test_answers_and_refusals_need_no_display_environment_or_socket(self):
        for args, status, out, err in CASES:
            with self.subTest(args=args):
                run = self.keepwire(args, {})
                self.assertEqual((run.returncode, run.stderr), (status, err), run)
                if out is None:
                    self.assertTrue(run.stdout.startswith("Usage: keepwire [options]\n"), run.stdout)
                else:
                    self.assertEqual(run.stdout, out)

                # Given a settings place, it leaves it alone and opens no
                # socket of any kind: no ICMP socket, no display.
                # (LeakSanitizer cannot work under strace.)
                env = {"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                       "ASAN_OPTIONS": "detect_leaks=0"}
                traced = subprocess.run(["strace", "-f", "-qq", "-e", "trace=socket,socketpair", "-o",
                                         self.trace.name, KEEPWIRE] + args, env=env, cwd=self.home,
                                        capture_output=True, text=True, timeout=30)
                self.assertEqual(traced.returncode, status, traced.stderr)
                with open(self.trace.name) as f:
                    self.assertEqual(f.read(), "")
                self.assertEqual(os.listdir(self.home), [])

    def test_help_names_the_options_the_manual_page_describes(self):
        help_text = self.keepwire(["--help"], {}).stdout
        listed = re.findall(r"^  ((?:-\w, )?--[\w-]+)", help_text, re.M)
        self.assertEqual(listed, ["-h, --help", "-v, --version", "--minimized", "--history", "--export", "--since",
                                  "--until", "--outages", "--status", "--json", "--ping", "--pause", "--resume",
                                  "--show"])
        rendered = subprocess.run(["groff", "-man", "-Tascii", "-P-cbou", MAN_PAGE], capture_output=True,
                                  text=True, check=True).stdout
        options = rendered[rendered.index("\nOPTIONS\n"):rendered.index("\nFILES\n")]
        for option in listed:
            self.assertIn(option, options)
        self.assertIn("keepwire(1)", help_text)
        # The page's header carries the same version.
        with open(MAN_PAGE) as f:
            header = f.readline()
        self.assertIn('"Keepwire %s"' % project_version(), header)

    def test_manual_page_is_installed_to_section_one(self):
        prefix = os.path.join(self.home, "prefix")
        subprocess.run([os.environ["KW_CMAKE"], "--install", os.environ["KW_BUILD_DIR"], "--prefix", prefix],
                       check=True, capture_output=True)
        with open(os.path.join(prefix, os.environ["KW_MANDIR"], "man1", "keepwire.1"), "rb") as f, \
                open(MAN_PAGE, "rb") as source:
            self.assertEqual(f.read(), source.read())


if __name__ == "__main__":
    unittest.main(verbosity=2)
