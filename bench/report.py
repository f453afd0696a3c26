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
TOOLS = ["ours", "floor", "floor+fsync", "dd_x9", "xdelta3", "bspatch"]


def size_label(size):
    return "%d MiB" % (size // 2**20) if size % 2**20 == 0 else "%.1f MB" % (size / 1e6)


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


# (size, tool) -> {round: median ms}; the quick tools ran in rounds fast.1 .. fast.5, the slow
# ones once.
rounds = {}
for line in open(os.path.join(work, "times.txt")).read().split("\n")[1:]:
    if line:
        size, tool, round_name, ms = line.split()
        rounds.setdefault((int(size), tool), {})[round_name] = float(ms)
times = {key: median(by_round.values()) for key, by_round in rounds.items()}
sizes = sorted({s for s, _ in times})


def ratio(size, tool):
    """Median over rounds of the tool's time over the floor's in the same round."""
    floor = rounds[(size, "floor")]
    same = [ms / floor[r] for r, ms in rounds[(size, tool)].items() if r in floor]
    return median(same) if same else times[(size, tool)] / times[(size, "floor")]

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
print("## Whole-process time")
print()
print("Milliseconds, hyperfine without a shell. The quick tools (floor, floor+fsync, ours, dd)")
print("ran in 5 rounds of 20 to 300 runs after 5 warm-up runs each: the time is the median of")
print("the rounds' medians, the ratio the median of each round's ratio to that round's floor.")
print("The diff tools ran once (10 to 300 runs); their ratio is to the floor's median.")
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
print("- **ours**: `build/host/quillbax_ptch` doing the whole job: reads the prefix's `system.reg`")
print("  (%d bytes, as `wineboot` made it), resolves the path, checks, writes, flushes to disk." %
      os.path.getsize(os.path.join(work, "prefix", "system.reg")))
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
for tool in ["ours", "floor", "dd_x9", "xdelta3", "bspatch"]:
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
print("## Footprint of the Windows programs")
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
