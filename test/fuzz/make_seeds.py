#!/usr/bin/python3
"""Usage: make_seeds.py

Writes the seeds of the fuzzers of other programs' files into the folders beside it, each
made by the writer that program uses (test/launcher_files.py: PyYAML's safe_dump for Lutris
and Bottles, Python's json as Heroic, Faugus and Minigalaxy write it, the vdf module for Steam). The seeds of the search name folders of the home prefix_search_fuzzer lays out ("~/pfx",
"$HOME/many", ...), each behind the letter that picks its file.
"""
import os

import sys

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from launcher_files import (bottles_settings, faugus_json, faugus_settings,  # noqa: E402
                            heroic_game, heroic_settings, libraryfolders, minigalaxy_settings)
# Cyrillic and long, as players' folders are: PyYAML escapes it and wraps the line.
CYRILLIC = "Игры/Квилл Шоу — издание с музыкой и всеми дополнениями, версия для Linux"


def lutris_game(prefix):
    # As Lutris writes a game's file: yaml.safe_dump(config, default_flow_style=False).
    return yaml.safe_dump({"game": {"exe": "C:\\Games\\Quillbax\\quillbax.exe", "prefix": prefix,
                                    "args": ["-windowed", "--lang=ru"]},
                           "system": {"env": {"DXVK_HUD": "0"}}, "script": None,
                           "wine": {"version": "lutris-GE-Proton8-26-x86_64", "esync": True}},
                          default_flow_style=False)


def bottle(path):
    # A bottle's bottle.yml; the same dict twice, as Bottles' templates share them, makes
    # PyYAML write an anchor and an alias.
    shared = {"DXVK_ASYNC": "1"}
    return yaml.safe_dump({"Arch": "win64", "Custom_Path": True, "Environment": "Gaming",
                           "Environment_Variables": shared, "Installed_Dependencies":
                           ["vcredist2019", "d3dx9"], "Name": "Квилл", "Path": path,
                           "Parameters": {"dxvk": True, "sync": "fsync", "env": shared},
                           "State": 0, "Versioning": False, "Windows": "win10"},
                          default_flow_style=False)


def faugus_games(*prefixes):
    return faugus_json([{"gameid": f"g{i}", "title": "Квилл Шоу", "path": "/x/quillbax.exe",
                         "prefix": p, "runner": "GE-Proton", "mangohud": False}
                        for i, p in enumerate(prefixes)])

def write(folder, name, text):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "w", encoding="utf-8") as file:
        file.write(text)


write("yaml", "lutris-game.yml", lutris_game(f"/home/u/{CYRILLIC}/pfx"))
write("yaml", "lutris-quotes.yml", lutris_game(f"/home/u/it's \"quoted\": a: b #1 {'x' * 90}"))
write("yaml", "bottles-data.yml", bottles_settings("/home/u/Bottles Elsewhere"))
write("yaml", "bottles-placeholder.yml",
      yaml.safe_dump({"Path": "/home/u/Моя бутылка/Квилл"}, default_flow_style=False))
write("yaml", "bottle.yml", bottle("/home/u/Моя бутылка/Квилл"))

write("json", "heroic-game.json", heroic_game(f"/home/u/Heroic Games/{CYRILLIC}"))
write("json", "heroic-config.json",
      heroic_settings({"defaultWinePrefixDir": "/home/u/Heroic Prefixes",
                       "winePrefix": "/home/u/Heroic Prefixes/shared"}))
write("json", "faugus-games.json", faugus_games("/gone", "$HOME/Faugus Prefixes/квилл"))
write("json", "faugus-config.json", faugus_settings("~/Faugus"))
write("json", "minigalaxy-config.json", minigalaxy_settings("/home/u/GOG"))

write("key_values", "libraryfolders.vdf",
      libraryfolders("/home/u/.local/share/Steam", "/home/u/SSD \"fast\" \\ games/SteamLibrary"))
write("key_values", "libraryfolders-old.vdf", libraryfolders("/home/u/old", old_form=True))
write("key_values", "libraryfolders-one.vdf", libraryfolders("/home/u/.local/share/Steam"))

# prefix_search_fuzzer's files, in its order: the letter that picks each, then its text.
SEARCH = [
    ("portproton.conf", "~/pp\n/usr/bin/bash\n"),
    ("faugus-games.json", faugus_games("$HOME/many/a", "${HOME}/pfx", "~/gone", "$LONG/x")),
    ("faugus-config.json", faugus_settings("$HOME/many")),
    ("lutris-game.yml", lutris_game("~/pfx")),
    ("bottles-data.yml",
     bottles_settings("~/many")),
    ("bottles-placeholder.yml", bottle("~/many/a")),
    ("heroic-game.json", heroic_game("~/many/b")),
    ("heroic-config.json", heroic_settings({"defaultWinePrefixDir": "~/many", "winePrefix": "~/pfx"})),
    ("minigalaxy-config.json", minigalaxy_settings("~/many/b")),
    ("libraryfolders.vdf", libraryfolders("~/.local/share/Steam", "~/lib")),
]
for index, (name, text) in enumerate(SEARCH):
    write("prefix_search", name, chr(ord("a") + index) + text)

# Text on its way to the terminal, as folder names and values may hold it: no writer to ask,
# the bytes are the point (a title-setting escape, a lone C1 introducer, Windows-1251, a
# surrogate, an overlong form, past U+10FFFF).
TEXTS = {
    "cyrillic-folder": "/home/u/Игры/Квилл Шоу — издание/pfx".encode(),
    "quotes": b"/home/u/it's \"quoted\" \\ $HOME `x`/pfx",
    "escapes": b"/home/u/\x1b]0;owned\x07\x1b[2J\x9bc/pfx",
    "not-utf8": "C:\\Games\\Квилл\\".encode("cp1251") +
                b" \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf\x7f\xc2\x85\tend\n",
}
os.makedirs(os.path.join(HERE, "terminal_text"), exist_ok=True)
for name, data in TEXTS.items():
    with open(os.path.join(HERE, "terminal_text", name), "wb") as file:
        file.write(data)

# The registry lookup with its header shortcut and without: hives of test/wine_hives that reach
# the key through links (Wine wrote or judged each), under 4 KiB; those with a megabyte of
# values keep only a few of them. In front, the bytes that pick how much of a skipped section
# the shortcut holds (16 bytes each) and the size of the pieces the file comes in.
HIVES = os.path.join(os.path.dirname(HERE), "wine_hives")
HIVE_HEAD = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n"
SHORTCUT_SEEDS = {
    "link-under-a-linked-key": (4, 6),
    "link-marked-after-megabytes": (2, 40),
    "links-under-links-marked-after-megabytes": (6, 255),
    "link-marked-after-its-value": (1, 3),
    "section-on-a-link-to-the-key": (0, 17),
    "link-value-under-a-trailing-separator": (3, 1),
    "link-named-with-a-bracket": (8, 100),
}
os.makedirs(os.path.join(HERE, "header_shortcut"), exist_ok=True)
for name, (held, piece) in SHORTCUT_SEEDS.items():
    with open(os.path.join(HIVES, name + ".reg"), encoding="utf-8") as file:
        lines = [line for line in file.read().split("\n")
                 if not line.startswith('"v') or line.startswith(('"v00001"', '"v00002"'))]
    text = HIVE_HEAD + "\n".join(lines)
    assert len(text) < 4000, name
    with open(os.path.join(HERE, "header_shortcut", name + ".reg"), "wb") as file:
        file.write(bytes([held, piece]) + text.encode())
    if name == "link-under-a-linked-key":
        # The same with the first link's mark gone and its target going on into the next
        # section's header: read as a value's continuation, or as a header where it is skipped.
        first = text.index("[Software")
        cut = text.replace("#link\n", "", 1)
        cut = cut[:first] + cut[first:].replace("\n\n[", ",\\\n[", 1)
        with open(os.path.join(HERE, "header_shortcut", "target-going-on-into-a-header.reg"),
                  "wb") as file:
            file.write(bytes([held, piece]) + cut.encode())


def link_section(key, target):
    """A section that makes KEY a link to TARGET, both below the machine root, as Wine writes
    one."""
    data = ("\\Registry\\Machine\\" + target).encode("utf-16-le")
    return ("[%s] 1798820103\n#time=1dd9a0b41f6a796\n#link\n\"SymbolicLinkValue\"=hex(6):%s\n\n"
            % (key.replace("\\", "\\\\"), ",".join("%02x" % b for b in data)))


# Links made under linked keys, three deep: A lands in B, A\C in D, A\C\E in App Paths, so
# that A is known to lead toward the key only after E, and C.
with open(os.path.join(HERE, "header_shortcut", "links-under-linked-keys-three-deep.reg"),
          "wb") as file:
    file.write(bytes([3, 9]) + (
        HIVE_HEAD + link_section("Software\\A", "Software\\B") +
        link_section("Software\\A\\C", "Software\\D") +
        link_section("Software\\A\\C\\E",
                     "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths") +
        "[Software\\\\A\\\\C\\\\E\\\\quillbax.exe] 1798820103\n@=\"C:\\\\Deep\\\\quillbax.exe\"\n"
    ).encode())


# Lines as a hand edit leaves them (test/wine_hives, each judged by Wine: blanks, line ends,
# forms of data Wine writes otherwise, lines it passes over, a hex value that goes on into a
# header, "#link" and "#arch" lines), for the lookup read in pieces and for the shortcut, each
# behind the bytes that pick how it is read.
HAND_EDITED = {
    "blanks-before-a-header": (1, 5),
    "tab-before-a-header": (0, 2),
    "indented-value-line": (2, 9),
    "tab-and-carriage-return-around-the-equals-sign": (3, 1),
    "cr-cr-lf-line-ends": (1, 7),
    "lone-cr-line-ends": (4, 3),
    "str-type": (0, 11),
    "str-1-type": (2, 4),
    "hex-bytes-without-commas": (5, 6),
    "hex-type-with-0x": (1, 13),
    "hex-continued-with-text-after-the-backslash": (2, 8),
    "not-utf8-in-another-value": (3, 5),
    "not-utf8-in-the-header": (0, 3),
    "malformed-value-before-the-default": (6, 2),
    "broken-section-before-the-good-one": (1, 9),
    "arch-line-after-a-broken-section": (2, 1),
    "arch-line-after-an-overlong-name": (40, 30),
    "header-swallowed-by-a-continuation": (1, 4),
    "header-swallowed-by-an-indented-continuation": (2, 17),
    "link-comment-inside-the-key": (0, 6),
    "link-mark-with-text": (3, 40),
    "indented-link-mark": (4, 12),
    "empty-section-name": (1, 2),
    "nul-byte-in-another-value": (2, 3),
    "nul-byte-in-a-long-line": (1, 10),
    "machine-key-made-a-link-by-a-leading-zero": (0, 8),
}
for name, (held, piece) in HAND_EDITED.items():
    with open(os.path.join(HIVES, name + ".reg"), "rb") as file:
        text = HIVE_HEAD.encode() + file.read()
    assert len(text) < 4000, name
    with open(os.path.join(HERE, "corpus", name + ".reg"), "wb") as file:
        file.write(bytes([piece]) + text)
    with open(os.path.join(HERE, "header_shortcut", name + ".reg"), "wb") as file:
        file.write(bytes([held, piece]) + text)
