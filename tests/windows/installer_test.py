#!/usr/bin/env python3
"""The installer under Wine and Xvfb, as school IT and a teacher meet it: a silent install
for the user "Jürgen Öztürk" without administrator rights, the Start menu entry and the
entry in "Apps & features", a class test opened by its file type, a second one opened
while the program runs (the running program takes it over), and a silent uninstall that
removes the program and leaves the teacher's data alone.

Usage: installer_test.py <wine-run> <setup.exe> <version>
Exit code 77 tells CTest that the test could not run here (no Xvfb or no Wine)."""

import os
import re
import subprocess
import sys
import time

from wine_test import USER, end_wine, run_in_fresh_prefix, wait_for
from x11_windows import X  # in scripts/, which wine_test puts on the path

FILE_TYPE = "Zensomat.Klassenarbeit"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zensomat"

CLASS_TEST = """{
  "format": 1,
  "type": "zensomat-klassenarbeit",
  "head": {
    "subject": "%s",
    "class": "%s",
    "date": "2026-12-16",
    "kind": "points",
    "max_points": 50.0,
    "point_step": 0.5,
    "dictation_kind": "klassisches Diktat"
  },
  "key": {
    "name": "IHK",
    "percentages": {"1": 92.0, "2": 81.0, "3": 67.0, "4": 50.0, "5": 30.0, "6": 0.0},
    "limits": [["1", 0.0], ["1-", 0.5]]
  },
  "rule": {"id": "drittel", "own_percent": 0.0},
  "transferred_at": null,
  "pupils": [
    {"name": "Jürgen", "result": "12,5", "absent": false, "remark": "", "entry": 1},
    {"name": "Ayşe", "result": "", "absent": true, "remark": "krank", "entry": 2}
  ]
}
"""


class Wine:
    def __init__(self, wine_run, environment):
        self.wine_run = wine_run
        self.environment = environment

    def run(self, *arguments, timeout=120):
        return subprocess.run([self.wine_run, *arguments], env=self.environment,
                              capture_output=True, timeout=timeout)

    def start(self, *arguments):
        return subprocess.Popen([self.wine_run, *arguments], env=self.environment,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def registry_value(self, key, name=None):
        """A string value of `key` (its default value when `name` is None), or None when
        the key or value is missing. Read from an export, which is UTF-16 whatever the
        console's code page."""
        exported = os.path.join(self.environment["WINEPREFIX"], "value.reg")
        if self.run("reg", "export", key, windows_name(exported), "/y").returncode != 0:
            return None
        with open(exported, "rb") as text:
            lines = text.read().decode("utf-16").splitlines()
        section = "[" + key.replace("HKCU", "HKEY_CURRENT_USER", 1) + "]"
        wanted = "@=" if name is None else f'"{name}"='
        inside = False
        for line in lines:
            if line.startswith("["):
                inside = line == section
            elif inside and line.startswith(wanted):
                value = line[len(wanted):]
                if not value.startswith('"'):
                    return value
                return re.sub(r"\\(.)", r"\1", value[1:-1])
        return None

    def make_user_classes_visible(self, folder):
        """Windows shows a program the user's file types (HKCU\\Software\\Classes) merged
        with the machine's; Wine 8 shows only the machine's. Copied there, the shell finds
        the file type as Windows' shell would."""
        exported = os.path.join(folder, "classes.reg")
        result = self.run("reg", "export", r"HKCU\Software\Classes", windows_name(exported), "/y")
        if result.returncode != 0:
            raise AssertionError(f"reg export failed: {result.stdout!r}")
        with open(exported, "rb") as text:
            content = text.read().decode("utf-16")
        content = content.replace("[HKEY_CURRENT_USER\\Software\\Classes",
                                  "[HKEY_LOCAL_MACHINE\\Software\\Classes")
        with open(exported, "wb") as text:
            text.write(content.encode("utf-16"))
        result = self.run("reg", "import", windows_name(exported))
        if result.returncode != 0:
            raise AssertionError(f"reg import failed: {result.stdout!r}")


def programs_running(prefix, name):
    """How many Windows programs called `name` run in the Wine prefix. (Wine's tasklist
    writes to a console only.)"""
    count = 0
    for process in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{process}/cmdline", "rb") as text:
                program = text.read().split(b"\0")[0].decode("utf-8", "replace")
            with open(f"/proc/{process}/environ", "rb") as text:
                environment = text.read().split(b"\0")
        except OSError:
            continue  # ended meanwhile, or not ours to read
        if (program.lower().endswith("\\" + name)
                and b"WINEPREFIX=" + prefix.encode() in environment):
            count += 1
    return count


def windows_name(path):
    """The name under which Windows programs in Wine reach a path of this machine."""
    return "Z:" + path.replace("/", "\\")


def windows_path(prefix, path):
    """The Windows name of a path inside the prefix's drive C."""
    relative = os.path.relpath(path, os.path.join(prefix, "drive_c"))
    return "C:\\" + relative.replace("/", "\\")


def step(text):
    print(f"{time.strftime('%H:%M:%S')} {text}", flush=True)


def check(display, prefix, apps, wine_run, setup, version):
    # Wine links the profile's Documents and Desktop to the home folder of this machine's
    # user: a home of the prefix's own keeps the test's files out of it.
    home = os.path.join(prefix, "unix-home")
    os.makedirs(home)
    environment = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, USER=USER, HOME=home,
                       ZENSOMAT_WINE_PLAIN="1")
    environment.pop("QT_QPA_PLATFORM", None)
    wine = Wine(wine_run, environment)
    wine.run("wineboot", "-i", timeout=300).check_returncode()
    profile = os.path.join(prefix, "drive_c", "users", USER)
    folder = os.path.join(profile, "AppData", "Local", "Programs", "Zensomat")
    start_menu = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows",
                              "Start Menu", "Programs", "Zensomat.lnk")

    # School IT: silent, for this user, without administrator rights.
    step("installing")
    installed = wine.run(setup, "/S", timeout=300)
    if installed.returncode != 0:
        raise AssertionError(f"the silent install ended with {installed.returncode}")
    for part in ("zensomat.exe", "uninstall.exe", "Qt6Core.dll", "Qt6Widgets.dll",
                 "plugins/platforms/qwindows.dll", "plugins/styles/qwindowsvistastyle.dll",
                 "translations/qtbase_de.qm", "fonts/NotoSans-Regular.ttf", "qt.conf"):
        if not os.path.isfile(os.path.join(folder, part)):
            raise AssertionError(f"the install lacks {part}: {sorted(os.listdir(folder))}")
    if not os.path.isfile(start_menu):
        raise AssertionError("no Start menu entry")
    program = windows_path(prefix, os.path.join(folder, "zensomat.exe"))
    expected = {
        (UNINSTALL_KEY, "DisplayName"): "Zensomat",
        (UNINSTALL_KEY, "DisplayVersion"): version,
        (UNINSTALL_KEY, "Publisher"): "Kreidora",
        (r"HKCU\Software\Classes\.zkl", None): FILE_TYPE,
        (rf"HKCU\Software\Classes\{FILE_TYPE}\shell\open\command", None):
            f'"{program}" "%1"',
    }
    for (key, name), value in expected.items():
        found = wine.registry_value(key, name)
        if found != value:
            raise AssertionError(f"{key} {name or '(default)'} holds {found!r}, not {value!r}")

    # A double click on a class test: the shell runs the command of its file type.
    tests = os.path.join(profile, "Klassenarbeiten", "Klasse 7ä")
    os.makedirs(tests)
    first = os.path.join(tests, "Bruchrechnen.zkl")
    second = os.path.join(tests, "Διαγώνισμα.zkl")
    with open(first, "w", encoding="utf-8") as text:
        text.write(CLASS_TEST % ("Bruchrechnen", "6b"))
    with open(second, "w", encoding="utf-8") as text:
        text.write(CLASS_TEST % ("Deutsch", "7ä"))
    step("file types")
    wine.make_user_classes_visible(prefix)

    x = X(display)
    step("opening the first file")
    app = wine.start("start", "/unix", first)
    apps.append(app)
    wait_for("class test window of the first file", 60,
             lambda: x.find_viewable("Bruchrechnen 6b – Klassenarbeit"), None)

    # The second file while the program runs: the new start hands it over and ends.
    step("opening the second file")
    handing_over = wine.start("start", "/wait", "/unix", second)
    apps.append(handing_over)
    try:
        code = handing_over.wait(timeout=60)
    except subprocess.TimeoutExpired as failure:
        raise AssertionError("the second start did not end after handing its file over") \
            from failure
    if code != 0:
        raise AssertionError(f"the second start ended with {code}")
    wait_for("class test window of the second file", 30,
             lambda: x.find_viewable("Deutsch 7ä – Klassenarbeit"), None)
    running = programs_running(prefix, "zensomat.exe")
    if running != 1:
        raise AssertionError(f"{running} programs run, not one")

    config = os.path.join(profile, ".zensomat", "config.ini")
    if not os.path.isfile(config):
        raise AssertionError("the program made no config.ini in the profile folder")
    step("ending the program")
    end_wine(prefix)

    # The silent uninstall copies itself away and goes on from there; it is done when the
    # program folder is gone.
    uninstaller = os.path.join(folder, "uninstall.exe")
    step("uninstalling")
    wine.run(uninstaller, "/S", timeout=120)
    wait_for("program folder removed", 60, lambda: not os.path.exists(folder), None)
    if os.path.exists(start_menu):
        raise AssertionError("the Start menu entry stayed")
    for key in (UNINSTALL_KEY, rf"HKCU\Software\Classes\{FILE_TYPE}",
                r"HKCU\Software\Classes\.zkl"):
        if wine.run("reg", "query", key).returncode == 0:
            raise AssertionError(f"{key} stayed")
    for kept in (config, first, second):
        if not os.path.isfile(kept):
            raise AssertionError(f"the uninstall removed the teacher's {kept}")
    print("installed, opened two class tests in one program, uninstalled")


def main():
    wine_run, setup = (os.path.abspath(path) for path in sys.argv[1:3])
    return run_in_fresh_prefix(check, wine_run, setup, sys.argv[3])


if __name__ == "__main__":
    sys.exit(main())
