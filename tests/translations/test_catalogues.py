#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""test_catalogues.py LUPDATE LIST-FILE [OPTION...] -- TS-FILE...

Fails when a .ts file is not what `cmake --build build --target
update_translations` would make of it now (a text added, changed or gone in
the sources), or when one of its entries is unfinished."""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    lupdate, list_file, *rest = sys.argv[1:]
    cut = rest.index("--")
    options, catalogues = rest[:cut], rest[cut + 1:]
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        for catalogue in catalogues:
            name = os.path.basename(catalogue)
            copy = os.path.join(scratch, name)
            shutil.copyfile(catalogue, copy)
            run = subprocess.run([lupdate, *options, "@" + list_file, "-ts", copy],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                faults.append("%s: lupdate failed: %s" % (name, run.stdout + run.stderr))
                continue
            with open(catalogue, encoding="utf-8") as f:
                kept = f.read()
            with open(copy, encoding="utf-8") as f:
                fresh = f.read()
            if fresh != kept:
                faults.append("%s is out of date with the sources: run "
                              "cmake --build build --target update_translations and translate what is new" % name)
            for message in re.findall(r"<message>(.*?)</message>", fresh, re.S):
                if re.search(r'<translation type="(?:unfinished|vanished|obsolete)"', message):
                    source = re.search(r"<source>(.*?)</source>", message, re.S).group(1)
                    faults.append("%s: unfinished: %s" % (name, source))
    for fault in faults:
        print(fault)
    print("%d catalogues checked, %d faults" % (len(catalogues), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
