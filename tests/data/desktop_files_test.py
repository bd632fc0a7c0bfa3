#!/usr/bin/env python3
"""Checks the files that desktops and software centres read with their own tools: the
menu entry with desktop-file-validate, the AppStream metainfo with appstreamcli, and the
class test file type with update-mime-database: a "*.zkl" file must come out as the type
that the menu entry says the program opens.

Usage: desktop_files_test.py <file.desktop> <file.metainfo.xml> <mime package.xml>
Exit code 77 tells CTest that the test could not run here (a tool is missing)."""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def desktop_mime_types(desktop):
    with open(desktop, encoding="utf-8") as entry:
        for line in entry:
            if line.startswith("MimeType="):
                return [kind for kind in line.strip()[len("MimeType="):].split(";") if kind]
    return []


def check_mime_package(package, desktop):
    """True when the database built from the package alone maps *.zkl to the type that
    the menu entry opens, and the tool had nothing to complain about."""
    with tempfile.TemporaryDirectory() as database:
        os.makedirs(os.path.join(database, "packages"))
        shutil.copy(package, os.path.join(database, "packages"))
        result = subprocess.run(["update-mime-database", "-V", database],
                                capture_output=True, text=True)
        complaints = [line for line in (result.stdout + result.stderr).splitlines()
                      if "warning" in line.lower() or "error" in line.lower()]
        if result.returncode != 0 or complaints:
            print("update-mime-database:\n" + result.stdout + result.stderr)
            return False
        with open(os.path.join(database, "globs2"), encoding="utf-8") as globs:
            types = [line.strip().split(":")[1] for line in globs
                     if line.strip().endswith(":*.zkl")]
    opened = desktop_mime_types(desktop)
    if len(types) != 1 or types[0] not in opened:
        print(f"FAILED: *.zkl is {types}, the menu entry opens {opened}")
        return False
    return True


def main():
    desktop, metainfo, package = sys.argv[1], sys.argv[2], sys.argv[3]
    checks = [
        ("desktop-file-validate", [desktop]),
        # Offline: the screenshot and home page live on the maker's server.
        ("appstreamcli", ["validate", "--no-net", metainfo]),
        ("xmllint", ["--noout", package]),
    ]
    missing = [tool for tool in [tool for tool, _ in checks] + ["update-mime-database"]
               if not shutil.which(tool)]
    if missing:
        print("not installed: " + ", ".join(missing) + "; skipping")
        return SKIP
    failed = False
    for tool, arguments in checks:
        result = subprocess.run([tool, *arguments], capture_output=True, text=True)
        output = (result.stdout + result.stderr).strip()
        if output:
            print(f"{tool}:\n{output}")
        # desktop-file-validate prints hints without failing; anything it prints counts.
        if result.returncode != 0 or (tool == "desktop-file-validate" and output):
            print(f"FAILED: {tool} does not accept {arguments[-1]}")
            failed = True
    if not check_mime_package(package, desktop):
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
