#!/usr/bin/env python3
"""Turns bench/run's measurements into bench/results.md (stdout) and the plot's data file.

Usage: report.py WORK_DIR ROOT
"""
import datetime
import json
import os
import platform
import subprocess
import sys

work, root = sys.argv[1], sys.argv[2]
TOOLS = ["ours", "job_floor", "floor", "floor+fsync", "dd_x9", "xdelta3", "bspatch"]
GOAL = 1.25  # ours against the job floor, at every size
WORST_MS, WORST_KIB = 1000, 64 * 1024  # one run in a hostile home: time and resident memory


def size_label(size):
    return "%d MiB" % (size // 2**20) if size % 2**20 == 0 else "%.1f MB" % (size / 1e6)


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


# (size, tool) -> {round: median ms}; the quick tools ran in rounds fast.1, fast.2, ..., the slow
# ones once.
rounds = {}
for line in open(os.path.join(work, "times.txt")).read().split("\n")[1:]:
    if line:
        size, tool, round_name, ms = line.split()
        rounds.setdefault((int(size), tool), {})[round_name] = float(ms)
times = {key: median(by_round.values()) for key, by_round in rounds.items()}
fast_rounds = len({r for by_round in rounds.values() for r in by_round if r.startswith("fast")})
ROUND_WORDS = {1: "one", 2: "two", 3: "three", 4: "four", 5: "five", 6: "six", 7: "seven"}
fast_rounds_text = ROUND_WORDS.get(fast_rounds, str(fast_rounds))
sizes = sorted({s for s, _ in times})


def ratio(size, tool, base="floor"):
    """Median over rounds of the tool's time over the base's in the same round."""
    floor = rounds[(size, base)]
    same = [ms / floor[r] for r, ms in rounds[(size, tool)].items() if r in floor]
    return median(same) if same else times[(size, tool)] / times[(size, base)]


def rounds_of(size, tool, base):
    return sorted(ms / rounds[(size, base)][r] for r, ms in rounds[(size, tool)].items()
                  if r in rounds[(size, base)])

# size -> (job floor ms, ours ms, median of ours over the job floor, run by run in turn; the
# same three for processor time)
alternate = {}
for line in open(os.path.join(work, "alternate.txt")):
    size, *figures = line.split()
    alternate[int(size)] = [float(x) for x in figures]

runs = int(open(os.path.join(work, "runs.txt")).read())  # of each program, in bench/alternate.c

# empty program ms, ours --version ms, median of their ratio, run by run in turn
startup = [float(x) for x in open(os.path.join(work, "startup.txt")).read().split()]

# case -> (median ms, slowest ms, most resident KiB, exit status, median processor ms)
worst = {}
for line in open(os.path.join(work, "worst.txt")):
    name, median_ms, max_ms, rss, status, cpu_ms = line.split()
    worst[name] = (float(median_ms), float(max_ms), int(rss), int(status), float(cpu_ms))

io = {}
for line in open(os.path.join(work, "io.txt")):
    size, tool, data = line.split(" ", 2)
    io[(int(size), tool)] = json.loads(data)

print("# Benchmark results")
print()
print("Made by `bench/run` on %s: %s, %d cores, %s." % (
    datetime.date.today().isoformat(), platform.platform(), os.cpu_count(),
    "targets on the local file system"))
print()
print("## Ours against the job floor")
print()
print("Every C program timed here is linked statically against the same C library as ours, the")
print("released static file: a dynamic program takes about half a millisecond longer to start.")
print()
print("The job floor (`bench/job_floor.c`) is the least C that does the whole job the way the")
print("program must: finds the registration in the prefix's `system.reg`, resolves its path")
print("through `dosdevices`, opens the file, takes the write lease that tells whether the game")
print("runs, checks its size and the two bytes, writes the nine ranges, flushes, closes, prints")
print("the message. Ours does all that with every rule of the real thing (every value form and")
print("escape, case-insensitive paths, the Windows-1251 text converted).")
print()
print("The two ran %s times each, in turn (which goes first alternating), after 20 warm-up" %
      format(runs, ","))
print("runs each (`bench/alternate.c`): the times are medians, the ratio is the median over the")
print("pairs of ours over the job floor. A drift of a noisy machine falls on both alike, where")
print("it falls on one command's whole batch when a timer runs one command's runs, then the")
print("other's. For comparison, the rounds of hyperfine below give the ratio in the last column")
print("(the median of %s rounds' ratios). The goal is %.2f× at every size." % (fast_rounds_text, GOAL))
print("The processor time of each run (user and system, from `wait4`) leaves out what the wall")
print("time also holds, the waits for the disk's flush and, on a busy machine, for a processor;")
print("its ratio is the median over the same pairs.")
print()
print("| size | job floor | ours | ours ÷ job floor | within %.2f× | processor time: job floor, ours | ours ÷ job floor | hyperfine rounds (median, range) |" % GOAL)
print("|---|---|---|---|---|---|---|---|")
for s in sizes:
    floor_ms, ours_ms, r, floor_cpu, ours_cpu, cpu_r = alternate[s]
    by_round = rounds_of(s, "ours", "job_floor")
    print("| %s | %.3f ms | %.3f ms | **%.2f×** | %s | %.3f ms, %.3f ms | %.2f× | %.2f× (%.2f to %.2f) |" % (
        size_label(s), floor_ms, ours_ms, r, "yes" if r <= GOAL else "no", floor_cpu, ours_cpu,
        cpu_r, ratio(s, "ours", "job_floor"), by_round[0], by_round[-1]))
print()
print("## Start-up")
print()
print("Ours printing its version (`--version`: the process started, the command line read, one")
print("line written) against a static C program that does nothing, %s runs each in turn:" %
      format(runs, ","))
print()
print("| | empty static program | ours `--version` | ours ÷ empty |")
print("|---|---|---|---|")
print("| wall time | %.3f ms | %.3f ms | %.2f× |" % tuple(startup[:3]))
print("| processor time | %.3f ms | %.3f ms | %.2f× |" % tuple(startup[3:]))
print()
print("## A hostile home")
print()
print("Ours run as a player runs it (no `--prefix`, no `WINEPREFIX`, the home searched), with")
print("`~/.wine` the prefix above, that holds the game, and beside it in `~/Games`, where Lutris")
print("keeps its prefixes, one of: a `system.reg` of 1 GiB that is one line without an end after")
print("a registry's first lines (sparse); a `system.reg` of 1 GiB of small well-formed sections,")
print("as Wine writes them (13 million keys); 100,000 folders (`bench/worst_case.py`). One run to")
print("warm up, then five: the median and slowest time, and the most resident memory of any run")
print("(`getrusage` of the child); the processor time (user and system) leaves out the waits")
print("for a processor on a busy machine. The goal is under %d s and %d MiB each." % (
    WORST_MS // 1000, WORST_KIB // 1024))
print()
WORST_NAMES = {
    "plain": "the prefix alone",
    "endless_line": "`system.reg` of 1 GiB without a line end",
    "many_sections": "`system.reg` of 1 GiB of sections",
    "many_folders": "100,000 folders",
}
print("| beside the prefix | time (median) | slowest | processor time (median) | most memory | exit status | within goal |")
print("|---|---|---|---|---|---|---|")
for name, (median_ms, max_ms, rss, status, cpu_ms) in worst.items():
    print("| %s | %.1f ms | %.1f ms | %.1f ms | %.1f MiB | %d | %s |" % (
        WORST_NAMES.get(name, name), median_ms, max_ms, cpu_ms, rss / 1024, status,
        "yes" if max_ms < WORST_MS and rss < WORST_KIB else "no"))
print()
print("## Whole-process time")
print()
print("Milliseconds, hyperfine without a shell. The quick tools (ours, the job floor, floor,")
print("floor+fsync, dd) ran in %d rounds of 20 to 300 runs after 5 warm-up runs each: the time is" %
      fast_rounds)
print("the median of the rounds' medians, the ratio the median of each round's ratio to that")
print("round's floor. The diff tools ran once (10 to 300 runs); their ratio is to the floor's")
print("median.")
print()
print("| tool | " + " | ".join(size_label(s) for s in sizes) + " |")
print("|---|" + "---|" * len(sizes))
for tool in TOOLS:
    cells = []
    for s in sizes:
        ms = times.get((s, tool))
        cells.append("%.3f ms (%.2f×)" % (ms, ratio(s, tool)) if ms is not None else "—")
    print("| %s | %s |" % (tool.replace("_", " "), " | ".join(cells)))
print()
print("- **ours**: `build/release-linux/quillbax_ptch` (the released static file) doing the whole job: reads the prefix's `system.reg`")
print("  (%d bytes, as `wineboot` made it), resolves the path, checks, writes, flushes to disk." %
      os.path.getsize(os.path.join(work, "prefix", "system.reg")))
print("- **job floor**: `bench/job_floor.c`, above.")
print("- **floor**: `bench/floor.c`: open, nine `pwrite`, close; **floor+fsync** adds the flush.")
print("- **dd x9**: a shell loop of nine `dd conv=notrunc` calls.")
print("- **xdelta3** / **bspatch**: applying a VCDIFF / bsdiff patch made from the original and")
print("  patched files; both write a whole new copy of the target.")
print()
print("## What each does to the target")
print()
print("System calls on the target (and, for the diff tools, on the original they read and the")
print("copy they write), bytes read and bytes written, from `strace -f -y`.")
print()
print("| tool | " + " | ".join(size_label(s) for s in sizes) + " |")
print("|---|" + "---|" * len(sizes))
for tool in ["ours", "job_floor", "floor", "dd_x9", "xdelta3", "bspatch"]:
    cells = []
    for s in sizes:
        r = io.get((s, tool))
        if r is None:
            cells.append("—")
        else:
            cell = "%d calls, %s read, %s written" % (r["calls"], format(r["bytes_read"], ","),
                                                    format(r["bytes_written"], ","))
            if r["mmaps"]:
                cell += ", %d mmaps" % r["mmaps"]
            cells.append(cell)
    print("| %s | %s |" % (tool.replace("_", " "), " | ".join(cells)))
print()
print("## Footprint of the Windows program")
print()
print("| program | bytes | imports |")
print("|---|---|---|")
for preset in ["windows-x86"]:
    exe = os.path.join(root, "build", preset, "quillbax_ptch.exe")
    dump = subprocess.run(["objdump", "-p", exe], capture_output=True, text=True).stdout
    dlls = [l.split(":", 1)[1].strip() for l in dump.splitlines() if "DLL Name:" in l]
    print("| `%s` | %s | %s |" % (preset, format(os.path.getsize(exe), ","), ", ".join(dlls)))

with open(os.path.join(work, "plot.dat"), "w") as out:
    out.write("size_mb " + " ".join(t.replace("_", "-") for t in TOOLS) + "\n")
    for s in sizes:
        row = ["%.3f" % (s / 1e6)]
        row += ["%.4f" % times[(s, t)] if (s, t) in times else "?" for t in TOOLS]
        out.write(" ".join(row) + "\n")
