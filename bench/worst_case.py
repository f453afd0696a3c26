#!/usr/bin/env python3
"""Times the Linux program where a home is hostile, and measures the memory it takes there.

Usage: worst_case.py WORK_DIR MEASURE PROGRAM PREFIX [RUNS]   (MEASURE: bench/measure.c, built)

For each case a home is made under WORK_DIR whose ~/.wine is PREFIX (a prefix that holds the
game), with something hostile beside it; PROGRAM then runs as a player runs it, with that home,
without --prefix or WINEPREFIX, from no terminal and no desktop, once to warm up and RUNS times
(default 5) timed. Prints one line per case: its name, the median and the slowest wall time in
milliseconds, the most resident memory of any run in KiB (getrusage of the child), the exit
status (the same in every run, else the script fails) and the median processor time in
milliseconds. Each home is removed after its case:
together they hold about 1 GiB on disk and 100,000 folders.
"""
import os
import statistics
import subprocess
import sys

GIB = 1 << 30
HIVE_HEAD = b"WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"


def endless_line(home):
    """A prefix whose system.reg is 1 GiB: a registry's first lines, then one line that never
    ends (sparse: it takes no room on disk)."""
    folder = os.path.join(home, "Games", "endless")
    os.makedirs(folder)
    path = os.path.join(folder, "system.reg")
    with open(path, "wb") as out:
        out.write(HIVE_HEAD + b'[Software\\\\Hostile] 1734307200\n#time=1db4f1f2a3b4c5d\n"A"="')
        out.truncate(GIB)


def many_sections(home):
    """A prefix whose system.reg is 1 GiB of small, well-formed sections, as Wine writes them:
    about 13 million keys, none of them the game's."""
    folder = os.path.join(home, "Games", "sections")
    os.makedirs(folder)
    path = os.path.join(folder, "system.reg")
    with open(path, "wb") as out:
        out.write(HIVE_HEAD)
        block = 0
        while out.tell() < GIB:
            out.write("".join(
                '[Software\\\\Classes\\\\Hostile\\\\K%05x%04x] 1734307200\n#time=1db4f1f2a3b4c5d\n'
                '@="hostile"\n\n' % (block, i) for i in range(1 << 14)).encode())
            block += 1


def many_folders(home):
    """100,000 folders in ~/Games, where Lutris keeps its prefixes: each is looked at."""
    games = os.path.join(home, "Games")
    os.makedirs(games)
    for i in range(100000):
        os.mkdir(os.path.join(games, "%06d" % i))


def nothing(home):
    """The home of a player with one prefix: what the others are measured against."""


CASES = [
    ("plain", nothing),
    ("endless_line", endless_line),
    ("many_sections", many_sections),
    ("many_folders", many_folders),
]


def run_once(measure, program, env):
    """One run, through bench/measure.c: (wall milliseconds, most resident KiB, exit status,
    processor milliseconds)."""
    out = subprocess.run([measure, program], env=env, check=True, capture_output=True, text=True)
    ms, rss, status, cpu_ms = out.stdout.split()
    return float(ms), int(rss), int(status), float(cpu_ms)


def remove(path):
    subprocess.run(["rm", "-rf", "--one-file-system", path], check=True)


def main():
    work, measure, program, prefix = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    for name, make in CASES:
        home = os.path.join(work, "home-" + name)
        if os.path.exists(home):
            remove(home)
        os.makedirs(home)
        try:
            os.symlink(os.path.abspath(prefix), os.path.join(home, ".wine"))
            make(home)
            env = {k: v for k, v in os.environ.items()
                   if k not in ("WINEPREFIX", "DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME",
                                "XDG_CONFIG_HOME")}
            env["HOME"] = home
            results = [run_once(measure, program, env) for _ in range(runs + 1)][1:]
        finally:
            remove(home)
        statuses = {status for _, _, status, _ in results}
        if len(statuses) != 1:
            sys.exit("worst_case: %s: exit statuses differ between runs: %s" % (name, statuses))
        times = [ms for ms, _, _, _ in results]
        print("%s %.3f %.3f %d %d %.3f" % (
            name, statistics.median(times), max(times), max(rss for _, rss, _, _ in results),
            statuses.pop(), statistics.median(cpu for _, _, _, cpu in results)), flush=True)


if __name__ == "__main__":
    main()
