#!/usr/bin/env python3
"""Measures what a teacher waits for and what the idle program costs: the time from
process start until the splash window is on screen, and the peak memory (VmHWM) once
the main window stands idle. Runs the program several times in Xvfb with a fresh home
folder each time and prints the medians.

Usage: startup_memory.py <path to the zensomat program> [runs]"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from x11_windows import X, free_display  # noqa: E402

SPLASH_TITLE = "Zensomat - Kreidora"
MAIN_TITLE = "Zensomat - Kreidora  –  v1.6.1"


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


def one_run(program, display):
    home = tempfile.mkdtemp(prefix="zensomat-bench-")
    environment = dict(os.environ, HOME=home, DISPLAY=display)
    environment.pop("QT_QPA_PLATFORM", None)
    x = X(display)
    started = time.monotonic()
    app = subprocess.Popen([program], env=environment, cwd=home,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(x, SPLASH_TITLE, app, 20)
        splash_ms = (time.monotonic() - started) * 1000
        window = wait_for(x, MAIN_TITLE, app, 20)
        time.sleep(1.0)  # idle with the main window shown
        peak = peak_memory_kib(app.pid)
        x.request_close(window)
        app.wait(timeout=15)
        return splash_ms, peak
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    number = free_display()
    server = subprocess.Popen([shutil.which("Xvfb"), f":{number}", "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            time.sleep(0.05)
        results = [one_run(program, f":{number}") for _ in range(runs)]
    finally:
        server.terminate()
        server.wait()
    splash = statistics.median(ms for ms, _ in results)
    peak = statistics.median(kib for _, kib in results)
    print(f"runs: {runs}")
    print(f"process start to splash window shown: {splash:.0f} ms (median)")
    print(f"peak memory at the idle main window: {peak / 1024:.1f} MiB (median VmHWM)")


if __name__ == "__main__":
    main()
