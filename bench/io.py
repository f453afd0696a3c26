#!/usr/bin/env python3
"""Sums what an strace log (strace -f -y) shows a process doing to the named files.

Usage: io.py TRACE PATH... ; prints JSON: calls, bytes_read, bytes_written, mmaps.
A call counts when its file descriptor (as strace -y shows it) or, for openat, its path names
one of PATHS. Data read through mmap cannot be seen this way: mmaps are counted apart.
"""
import json
import re
import sys

READS = {"read", "pread64", "readv", "preadv", "preadv2"}
WRITES = {"write", "pwrite64", "writev", "pwritev", "pwritev2"}
CALL = re.compile(r"^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(-?\d+)")


def main():
    trace, paths = sys.argv[1], sys.argv[2:]
    result = {"calls": 0, "bytes_read": 0, "bytes_written": 0, "mmaps": 0}
    with open(trace, errors="replace") as lines:
        for line in lines:
            match = CALL.match(line)
            if not match:
                continue
            name, args, ret = match.group(1), match.group(2), int(match.group(3))
            fields = args.split(", ")
            where = {"openat": 1, "mmap": 4}.get(name, 0)
            first = fields[where] if len(fields) > where else ""
            if not any(("<%s>" % p) in first or ('"%s"' % p) == first for p in paths):
                continue
            result["calls"] += 1
            if name in READS and ret > 0:
                result["bytes_read"] += ret
            elif name in WRITES and ret > 0:
                result["bytes_written"] += ret
            elif name == "mmap":
                result["mmaps"] += 1
    print(json.dumps(result))


if __name__ == "__main__":
    main()
