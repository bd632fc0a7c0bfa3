#!/usr/bin/env python3
"""The Windows program under Wine in a real X server (Xvfb), as a teacher meets it: in a
fresh Wine prefix whose user is "Jürgen Öztürk", the splash, the main window, one points
calculation typed with the keyboard, its row in noten_export.csv in the profile folder,
and a clean end when the window is closed.

Wine hands no accessibility tree to the desktop, so the test goes by window titles and
keys (XTest), as a teacher without a mouse would.

Usage: real_window_test.py <wine-run> <zensomat.exe of the program folder> <version>
Exit code 77 tells CTest that the test could not run here (no Xvfb or no Wine)."""

import ctypes
import os
import subprocess
import sys
import time

from wine_test import USER, run_in_fresh_prefix, wait_for
from x11_windows import X  # in scripts/, which wine_test puts on the path

APP_NAME = "Zensomat - Kreidora"


class Keyboard:
    """Key presses through the XTest extension, to whichever window has the focus."""

    def __init__(self, x):
        self.x = x
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        x.lib.XStringToKeysym.restype = ctypes.c_ulong
        x.lib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.lib.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.lib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

    def focus(self, window):
        """Gives `window` the keyboard focus; without a window manager nobody else does."""
        self.x.lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_ulong]
        self.x.lib.XSetInputFocus(self.x.display, window, 1, 0)  # RevertToPointerRoot
        self.x.lib.XFlush(self.x.display)
        time.sleep(0.5)

    def code(self, name):
        keysym = self.x.lib.XStringToKeysym(name.encode())
        code = self.x.lib.XKeysymToKeycode(self.x.display, keysym)
        if not code:
            raise RuntimeError(f"no key for {name!r}")
        return code

    def press(self, name, shift=False):
        shift_code = self.code("Shift_L")
        code = self.code(name)
        if shift:
            self.xtst.XTestFakeKeyEvent(self.x.display, shift_code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.x.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.x.display, code, 0, 0)
        if shift:
            self.xtst.XTestFakeKeyEvent(self.x.display, shift_code, 0, 0)
        self.x.lib.XFlush(self.x.display)
        time.sleep(0.15)

    def type(self, text):
        names = {",": "comma", " ": "space", ".": "period"}
        for character in text:
            self.press(names.get(character, character.lower()), shift=character.isupper())


def check(display, prefix, apps, wine_run, program, version):
    # The packaged program folder alone, without the build's search path.
    environment = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, USER=USER,
                       ZENSOMAT_WINE_PLAIN="1")
    environment.pop("QT_QPA_PLATFORM", None)
    subprocess.run([wine_run, "wineboot", "-i"], env=environment, check=True,
                   capture_output=True, timeout=300)
    profile = os.path.join(prefix, "drive_c", "users", USER)
    if not os.path.isdir(profile):
        raise AssertionError(f"Wine made no profile folder {profile!r}: "
                             f"{os.listdir(os.path.join(prefix, 'drive_c', 'users'))}")

    app = subprocess.Popen([wine_run, program], env=environment, cwd=profile,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    apps.append(app)
    x = X(display)
    started = time.monotonic()
    wait_for("splash window", 60, lambda: x.find_viewable(APP_NAME), app)
    splash_seen = time.monotonic() - started
    title = f"{APP_NAME}  –  v{version}"
    window = wait_for("main window", 60, lambda: x.find_viewable(title), app)
    print(f"splash after {splash_seen:.1f} s, main window after {time.monotonic() - started:.1f} s")
    # Texts drawn with a face that has no letters come out as rows of boxes, each wider
    # than the letter it stands for: the window grew from about 560 to 950 pixels.
    width, _ = x.size(window)
    if width > 800:
        raise AssertionError(f"the main window is {width} pixels wide: are its texts drawn?")

    config = os.path.join(profile, ".zensomat", "config.ini")
    wait_for("config.ini in the profile folder", 10, lambda: os.path.exists(config), app)

    # The first button of the window has the focus: "Lernzielkontrolle (Punkte)". The
    # tab chain then runs over the other two buttons into the view's fields.
    keys = Keyboard(x)
    time.sleep(1)
    keys.focus(window)
    keys.press("space")
    time.sleep(1)
    for _ in range(3):
        keys.press("Tab")
    keys.type("Jonas")
    keys.press("Tab")
    keys.type("Mathe")
    keys.press("Tab")
    keys.type("40")
    keys.press("Tab")
    keys.type("31,5")
    keys.press("Return")

    log = os.path.join(profile, ".zensomat", "noten_export.csv")
    text = wait_for("row in noten_export.csv", 20,
                    lambda: os.path.exists(log) and open(log, "rb").read(), app)
    rows = text.split(b"\r\n")
    if (len(rows) != 3 or rows[0] != b"Datum;Name;Fach;Punkte;Note;Beschreibung"
            or rows[2] != b"" or b";Jonas;Mathe;31.5;" not in rows[1]):
        raise AssertionError(f"noten_export.csv holds {text!r}")

    x.request_close(window)
    try:
        code = app.wait(timeout=30)
    except subprocess.TimeoutExpired as failure:
        raise AssertionError("the program did not end after its window was closed") from failure
    if code != 0:
        raise AssertionError(f"the program ended with {code}")


def main():
    wine_run, program = (os.path.abspath(path) for path in sys.argv[1:3])
    return run_in_fresh_prefix(check, wine_run, program, sys.argv[3])


if __name__ == "__main__":
    sys.exit(main())
