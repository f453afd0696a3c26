#!/usr/bin/env python3
"""Each folder's sources include only their own folder and the folders that docs/layout.md's
"Who includes whom" names for it; its tests may also include test/. Also: no folder of the
graph is left out of it, and the graph has no cycle.

Usage: include_rules.py SOURCE_DIR"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
layout = (root / "docs/layout.md").read_text(encoding="utf-8")
block = layout.split("## Who includes whom", 1)[1].split("```")[1]
allowed = {}
for line in block.strip().splitlines():
    folder, _, rest = line.partition(" ")
    rest = rest.strip(" ─►")
    allowed[folder] = set() if rest.startswith("(") else {f.strip() for f in rest.split(",")}

failures = []
source_folders = {p.parent.name for p in root.glob("*/*.cc")} - {"test", "bench", "tools"}
for folder in sorted(source_folders - set(allowed)):
    failures.append(f"{folder}/ holds sources but has no line in docs/layout.md's graph")

# No cycle: a folder never reaches itself through what it may include.
def reaches(start, seen=()):
    for other in allowed.get(start, ()):
        if other in seen:
            continue
        yield other
        yield from reaches(other, seen + (other,))
for folder in allowed:
    if folder in set(reaches(folder)):
        failures.append(f"{folder}/ may include itself through others: a cycle")

include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
checked = 0
for folder, may in allowed.items():
    for path in sorted((root / folder).glob("*")):
        if path.suffix not in (".cc", ".h", ".inc"):
            continue
        mine = may | {folder}
        if path.stem.endswith("_test"):
            mine = mine | {"test"}
        for included in include.findall(path.read_text(encoding="utf-8")):
            checked += 1
            if included not in mine:
                failures.append(f"{path.relative_to(root)} includes {included}/, "
                                f"which {folder}/ may not")

for failure in failures:
    print("FAIL:", failure)
print(f"{checked} includes in {len(allowed)} folders checked, {len(failures)} failures")
sys.exit(1 if failures or checked == 0 else 0)
