#!/usr/bin/env python3
"""Starts the built program in a real X server (Xvfb) with a fresh home folder and
checks what a teacher meets first: the splash window fading in and out step by step
(each opacity reaches the X server when it is set, not with the next input event), the
main window with its title after it, config.ini with its four lines, and a clean end
when the window is closed.

Usage: real_window_test.py <path to the zensomat program> <version it was built as>
Exit code 77 tells CTest that the test could not run here (no Xvfb)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from x11_windows import X, free_display  # noqa: E402

SPLASH_TITLE = "Zensomat - Kreidora"
OPAQUE = 0xFFFFFFFF
SKIP = 77


def main():
    program = os.path.abspath(sys.argv[1])
    title = f"{SPLASH_TITLE}  –  v{sys.argv[2]}"
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        print("Xvfb is not installed; skipping the real-window test")
        return SKIP

    number = free_display()
    server = subprocess.Popen([xvfb, f":{number}", "-screen", "0", "1280x1024x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    home = tempfile.mkdtemp(prefix="zensomat-window-")
    app = None
    try:
        deadline = time.monotonic() + 10
        while not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            if time.monotonic() > deadline or server.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)

        environment = dict(os.environ, HOME=home, DISPLAY=f":{number}")
        environment.pop("QT_QPA_PLATFORM", None)
        started = time.monotonic()
        app = subprocess.Popen([program], env=environment, cwd=home,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        x = X(f":{number}")

        # The opacities that the X server holds for the splash window while it fades: a
        # step that waited for an input event would leave it at the first one.
        window, splash, opacities = None, None, set()
        deadline = time.monotonic() + 30
        while window is None and time.monotonic() < deadline and app.poll() is None:
            window = x.find_viewable(title)
            if splash is None:
                splash = x.find_viewable(SPLASH_TITLE)
            if splash is not None:
                opacity = x.cardinal(splash, "_NET_WM_WINDOW_OPACITY")
                if opacity is not None:
                    opacities.add(opacity)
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
        return 0
    finally:
        if app is not None and app.poll() is None:
            app.kill()
            app.wait()
        if app is not None and app.stdout:
            output = app.stdout.read().decode("utf-8", "replace")
            if output.strip():
                print("program output:\n" + output)
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, RuntimeError) as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)
