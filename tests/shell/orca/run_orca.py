#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the installed Orca, unchanged but for two things a test needs.

    run_orca.py DEBUG_FILE

- Its debug file is opened line-buffered, so that every utterance can be read as soon as it is
  written (Orca opens it block-buffered).
- It runs beside any other Orca of the same user: Orca refuses to start while a process named
  "orca" of its user runs, and names itself so. Each test runs its own Orca on a session bus of
  its own, so neither check applies; this one keeps its interpreter's name, so that another
  Orca's "--replace" never ends it.
"""

import builtins
import importlib.machinery
import importlib.util
import sys

LAUNCHER = "/usr/bin/orca"


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return builtins.open(file, mode, *args, **kwargs)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: run_orca.py DEBUG_FILE\n")
        return 2
    loader = importlib.machinery.SourceFileLoader("orca_launcher", LAUNCHER)
    spec = importlib.util.spec_from_loader("orca_launcher", loader)
    launcher = importlib.util.module_from_spec(spec)
    loader.exec_module(launcher)
    # The launcher's own globals: its open() and its two checks of the user's processes.
    launcher.open = line_buffered_open
    launcher.otherOrcas = lambda: []
    launcher.setProcessName = lambda name: None
    sys.argv = [LAUNCHER, "--debug-file", sys.argv[1]]
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
