#!/usr/bin/env python3
"""Checks the files that desktops and software centres read with their own tools: the
menu entry with desktop-file-validate and the AppStream metainfo with appstreamcli.

Usage: desktop_files_test.py <file.desktop> <file.metainfo.xml>
Exit code 77 tells CTest that the test could not run here (a tool is missing)."""

import shutil
import subprocess
import sys

SKIP = 77


def main():
    desktop, metainfo = sys.argv[1], sys.argv[2]
    checks = [
        ("desktop-file-validate", [desktop]),
        # Offline: the screenshot and home page live on the maker's server.
        ("appstreamcli", ["validate", "--no-net", metainfo]),
    ]
    missing = [tool for tool, _ in checks if not shutil.which(tool)]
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
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
