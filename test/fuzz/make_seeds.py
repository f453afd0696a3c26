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
