#!/usr/bin/env python3
"""Measures what a teacher waits for and what the idle program costs, side by side with
its floor: a bare Qt Widgets program that shows one window of the splash window's size
(zensomat_splash_yardstick, built by `make bench`).

For the program: the time from process start until the X server maps the splash window
(heard as an event, so that no polling takes the processor from the program), and
the peak memory (VmHWM) once the main window stands idle. Each round starts it twice in
a fresh home folder: first as on the very first day (it creates config.ini and syncs it
to disk), then again as on every later day. For the yardstick: the time until its window
is on screen and its peak memory once it stands idle. Everything runs in turns in the
same Xvfb, so that whatever else the machine does weighs on all alike; the medians and
the ratios to the yardstick are printed.

Usage: startup_memory.py <zensomat program> [yardstick program] [rounds]
Without a yardstick (or when it does not exist) only the program is measured."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from x11_windows import X, own_xvfb  # noqa: E402

SPLASH_TITLE = "Zensomat - Kreidora"
YARDSTICK_TITLE = "Zensomat yardstick"
IDLE_SECONDS = 1.0
# What the program may cost over the bare window.
SPLASH_RATIO_TARGET = 1.5
MEMORY_MARGIN_TARGET_MIB = 8.0


def main_title(program):
    """The main window's title names the version, which only the build tree knows: the
    program lies in <build>/bin, beside that build's CMakeCache.txt."""
    cache = os.path.join(os.path.dirname(os.path.dirname(program)), "CMakeCache.txt")
    with open(cache, encoding="utf-8") as entries:
        for entry in entries:
            if entry.startswith("CMAKE_PROJECT_VERSION:STATIC="):
                return f"{SPLASH_TITLE}  –  v{entry.split('=', 1)[1].strip()}"
    raise RuntimeError(f"no project version in {cache}")


def wait_for(x, title, app, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline and app.poll() is None:
        window = x.find_viewable(title)
        if window is not None:
            return window
        time.sleep(0.002)
    raise RuntimeError(f"no window titled {title!r}")


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM in /proc")


def one_run(x, program, display, home, first_title, idle_title):
    """Milliseconds until the window titled first_title is on screen, and the peak
    memory in KiB after the window titled idle_title has stood idle for a while."""
    environment = dict(os.environ, HOME=home, DISPLAY=display)
    environment.pop("QT_QPA_PLATFORM", None)
    with x.watching_maps():
        started = time.monotonic()
        app = subprocess.Popen([program], env=environment, cwd=home,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            mapped = x.wait_for_map(first_title, 20, lambda: app.poll() is None)
        except BaseException:
            app.kill()
            app.wait()
            raise
    try:
        if mapped is None:
            raise RuntimeError(f"no window titled {first_title!r}")
        window, shown = mapped
        shown_ms = (shown - started) * 1000
        if idle_title != first_title:
            window = wait_for(x, idle_title, app, 20)
        time.sleep(IDLE_SECONDS)
        peak = peak_memory_kib(app.pid)
        x.request_close(window)
        app.wait(timeout=15)
        return shown_ms, peak
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def medians(results):
    return (statistics.median(ms for ms, _ in results),
            statistics.median(kib for _, kib in results) / 1024)


def main():
    program = os.path.abspath(sys.argv[1])
    yardstick = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    if yardstick and not os.path.exists(yardstick):
        print(f"no yardstick at {yardstick}; measuring the program alone")
        yardstick = None
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    title = main_title(program)
    first, later, bare = [], [], []
    with own_xvfb("-noreset") as display:
        if display is None:
            raise RuntimeError("Xvfb is not installed")
        x = X(display)
        for _ in range(rounds):
            home = tempfile.mkdtemp(prefix="zensomat-bench-")
            try:
                first.append(one_run(x, program, display, home, SPLASH_TITLE, title))
                later.append(one_run(x, program, display, home, SPLASH_TITLE, title))
                if yardstick:
                    bare.append(one_run(x, yardstick, display, home, YARDSTICK_TITLE,
                                        YARDSTICK_TITLE))
            finally:
                shutil.rmtree(home, ignore_errors=True)
        x.close()

    print(f"rounds: {rounds} (medians)")
    rows = [("first start", medians(first)), ("later start", medians(later))]
    if yardstick:
        rows.append(("bare Qt window", medians(bare)))
    print(f"{'':16}{'on screen':>12}{'peak memory':>14}")
    for name, (ms, mib) in rows:
        print(f"{name:16}{ms:9.0f} ms{mib:10.1f} MiB")
    if not yardstick:
        return
    bare_ms, bare_mib = medians(bare)
    for name, (ms, mib) in rows[:2]:
        print(f"{name}: splash / bare window {ms / bare_ms:.2f} (target at most "
              f"{SPLASH_RATIO_TARGET}), memory over the bare window {mib - bare_mib:+.1f} MiB "
              f"(target at most {MEMORY_MARGIN_TARGET_MIB:.0f} MiB)")


if __name__ == "__main__":
    main()
