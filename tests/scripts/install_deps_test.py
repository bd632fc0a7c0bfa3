#!/usr/bin/env python3
"""scripts/install-deps against stand-ins for the package tools: a package reported missing
is installed, and apt is told to wait for the lock that another package manager may hold
(as on a fresh desktop that installs its updates) instead of failing at once, with a line
that says what the script waits for."""

import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "install-deps")

STAND_INS = {
    # Every package is there but one, which the script must then install.
    "dpkg-query": """#!/bin/sh
case "$*" in *fonts-noto-core*) exit 1 ;; esac
printf 'install ok installed'
""",
    "apt-get": """#!/bin/sh
printf '%s\\n' "$*" >> "$CALLS"
""",
    "sudo": """#!/bin/sh
exec "$@"
""",
}


def main():
    with tempfile.TemporaryDirectory() as folder:
        for name, text in STAND_INS.items():
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as stand_in:
                stand_in.write(text)
            os.chmod(path, 0o755)
        calls = os.path.join(folder, "calls")
        environment = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"],
                           CALLS=calls)
        result = subprocess.run(["bash", SCRIPT], env=environment, capture_output=True,
                                text=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError(f"install-deps ended with {result.returncode}: {result.stderr}")
        with open(calls, encoding="utf-8") as made:
            apt_calls = made.read().splitlines()
    if len(apt_calls) != 2 or not apt_calls[1].endswith("fonts-noto-core"):
        raise AssertionError(f"apt-get was called as {apt_calls}")
    for call in apt_calls:
        if "DPkg::Lock::Timeout=" not in call:
            raise AssertionError(f"apt-get does not wait for the lock: {call!r}")
    if "waits up to 10 minutes" not in result.stdout:
        raise AssertionError(f"install-deps did not say what it waits for: {result.stdout!r}")
    print("install-deps waits for the package manager's lock")


if __name__ == "__main__":
    sys.exit(main())
