#!/usr/bin/env python3
"""Starts the built program in a real X server (Xvfb) with a fresh home folder and
checks what a teacher meets first: the splash window fading in and out step by step
(each opacity reaches the X server when it is set, not with the next input event), the
main window with its title after it, config.ini with its four lines, and a clean end
when the window is closed. Before that, a start whose config folder cannot be created
ends at once with the reason.

Usage: real_window_test.py <path to the zensomat program> <version it was built as>
Exit code 77 tells CTest that the test could not run here (no Xvfb)."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "scripts"))
from x11_windows import X, program_environment, run_window_test  # noqa: E402

SPLASH_TITLE = "Zensomat - Kreidora"
OPAQUE = 0xFFFFFFFF


def logo_width(program):
    """The width in the header of the logo beside the built program."""
    with open(os.path.join(os.path.dirname(program), "logo.png"), "rb") as logo:
        header = logo.read(24)
    return int.from_bytes(header[16:20], "big")


def check_blocked_config(display, home, program):
    """A file where the config folder belongs: no window, exit code 1 and the reason."""
    blocked = os.path.join(home, "blocked")
    os.mkdir(blocked)
    with open(os.path.join(blocked, ".zensomat"), "w", encoding="utf-8") as handle:
        handle.write("not a folder\n")
    result = subprocess.run([program], env=program_environment(display, blocked), cwd=blocked,
                            capture_output=True, timeout=30)
    said = result.stderr.decode("utf-8", "replace")
    if result.returncode != 1 or "Zensomat kann nicht starten: " not in said:
        raise AssertionError(f"with a file in place of the config folder the program ended "
                             f"with {result.returncode} and said {said!r}")


def check(display, home, apps, program, title):
    check_blocked_config(display, home, program)
    started = time.monotonic()
    app = subprocess.Popen([program], env=program_environment(display, home), cwd=home,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    apps.append(app)
    x = X(display)

    # The opacities that the X server holds for the splash window while it fades: a
    # step that waited for an input event would leave it at the first one.
    window, splash, opacities, splash_icon_width = None, None, set(), None
    deadline = time.monotonic() + 30
    while window is None and time.monotonic() < deadline and app.poll() is None:
        window = x.find_viewable(title)
        if splash is None:
            splash = x.find_viewable(SPLASH_TITLE)
        if splash is not None:
            opacity = x.cardinal(splash, "_NET_WM_WINDOW_OPACITY")
            if opacity is not None:
                opacities.add(opacity)
            splash_icon_width = splash_icon_width or x.cardinal(splash, "_NET_WM_ICON")
        time.sleep(0.02)
    if window is None:
        raise AssertionError(f"no window titled {title!r} appeared")
    if len(opacities) < 5 or OPAQUE not in opacities:
        shown = sorted(round(value / OPAQUE, 2) for value in opacities)
        raise AssertionError(f"the splash window's opacity reached the X server as {shown} "
                             "only, not step by step up to 1.0")
    shown_after = time.monotonic() - started
    if shown_after < 2.5:
        raise AssertionError(f"main window appeared after {shown_after:.1f} s, "
                             "before the splash window could have faded out")

    # Every window carries the logo at its own size as its icon (the property starts with
    # the width).
    icon_widths = {"splash": splash_icon_width, "main window": x.cardinal(window, "_NET_WM_ICON")}
    logo = logo_width(program)
    if any(width != logo for width in icon_widths.values()):
        raise AssertionError(f"icon widths {icon_widths}, expected the logo's {logo}")

    config = os.path.join(home, ".zensomat", "config.ini")
    folder = os.path.join(home, ".zensomat")
    expected = f"[paths]\ncsv_dir = {folder}\npdf_dir = {folder}\n\n"
    with open(config, encoding="utf-8", newline="") as handle:
        content = handle.read()
    if content != expected:
        raise AssertionError(f"config.ini holds {content!r}, expected {expected!r}")

    x.request_close(window)
    try:
        code = app.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise AssertionError("the program did not end after its window was closed")
    if code != 0:
        raise AssertionError(f"the program ended with exit code {code}")
    print(f"main window after {shown_after:.1f} s, closed cleanly")


def main():
    program = os.path.abspath(sys.argv[1])
    title = f"{SPLASH_TITLE}  –  v{sys.argv[2]}"
    return run_window_test(check, program, title, home_prefix="zensomat-window-")


if __name__ == "__main__":
    sys.exit(main())
