"""What the tests of the Windows program under Wine share: a fresh Wine prefix whose user
is "Jürgen Öztürk" under an Xvfb of its own, waiting for a condition, and a clean end of
everything the test started."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
from x11_windows import SKIP, run_window_test  # noqa: E402

USER = "Jürgen Öztürk"


def wait_for(description, limit, condition, app):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        if app is not None and app.poll() is not None:
            raise AssertionError(f"the program ended with {app.returncode} before {description}")
        time.sleep(0.2)
    raise AssertionError(f"no {description} within {limit} s")


def end_wine(prefix):
    """Ends every program of the Wine prefix, Wine's own services with them. They inherited
    the output of the program that started them, which cannot be read to its end before."""
    server = next((path for path in ("/usr/lib/wine/wineserver", shutil.which("wineserver"))
                   if path and os.path.exists(path)), None)
    if server:
        subprocess.run([server, "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                       capture_output=True, timeout=60)


def run_in_fresh_prefix(check, *arguments):
    """Runs check(display, prefix, apps, *arguments) with an Xvfb and a Wine prefix of its
    own; `apps` collects the programs check starts, whose output is shown afterwards.
    Returns the exit code for CTest: 0, 1 on a failure, SKIP without Wine or Xvfb."""
    if not os.path.exists("/usr/lib/wine/wine64") and not shutil.which("wine64"):
        print("Wine is not installed; skipping")
        return SKIP

    def in_prefix(display, prefix, apps, *rest):
        try:
            check(display, prefix, apps, *rest)
        finally:
            end_wine(prefix)

    return run_window_test(in_prefix, *arguments, home_prefix="zensomat-wine-")
