#!/usr/bin/python3
"""Usage: launcher_search.py PROGRAM WORK_DIR

The Linux program looking for the game's prefix in homes laid out as each launcher lays them
out, with each launcher's settings written by the writer that launcher uses: PyYAML's safe_dump
(Lutris, Bottles), Python's json (Heroic, Faugus, Minigalaxy), the vdf module's KeyValues
(Steam), each called as that launcher calls it. Their files hold what real ones hold: Cyrillic
escaped or as it stands, long values wrapped onto the next line, quotes. Beside them, hostile
files (huge lines, a FIFO, a link to /dev/zero, binary, nesting thousands deep) that must not
stop the search. No Wine is needed: the prefixes are laid out as Wine lays one out, each with a
stand-in game.
"""
import hashlib
import os
import pty
import pwd
import shlex
import shutil
import subprocess
import sys
import time

import yaml

import terminal_run

from launcher_files import (bottles_settings, faugus_json, faugus_settings, heroic_game,
                            heroic_settings, libraryfolders, lutris_game,
                            minigalaxy_settings)

PROGRAM = os.path.realpath(sys.argv[1])
WORK = os.path.realpath(sys.argv[2])
OFFSETS = [1206509 + 24 * i for i in range(9)]
GAME_SIZE = 1484800
# Cyrillic and long, as players' folders are: PyYAML escapes it and wraps the line.
CYRILLIC = "Игры/Квилл Шоу — издание с музыкой и всеми дополнениями, версия для Linux"

passed = failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok: {name}")
    else:
        failed += 1
        print(f"FAILED: {name}")
        if detail:
            print(detail)


def make_prefix(folder, registered=True):
    """Lays out `folder` as Wine lays out a prefix, with a stand-in game at
    C:\\Games\\Quillbax\\quillbax.exe, registered in its system.reg or not."""
    game_folder = os.path.join(folder, "drive_c", "Games", "Quillbax")
    os.makedirs(game_folder, exist_ok=True)
    os.makedirs(os.path.join(folder, "dosdevices"), exist_ok=True)
    link = os.path.join(folder, "dosdevices", "c:")
    if not os.path.lexists(link):
        os.symlink("../drive_c", link)
    with open(os.path.join(game_folder, "quillbax.exe"), "wb") as game:
        game.write(b"MZ" + b"\x90" * (GAME_SIZE - 2))
    with open(os.path.join(folder, "system.reg"), "w") as hive:
        hive.write("WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n"
                   "#arch=win64\n\n")
        if registered:
            hive.write("[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\"
                       "quillbax.exe] 1797319837\n@=\"C:\\\\Games\\\\Quillbax\\\\quillbax.exe\"\n")
    return folder


def files_below(home):
    """Each file below `home`, links not followed: the hash of its bytes and its modification
    time."""
    state = {}
    for root, _, files in os.walk(home):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                state[path] = (hashlib.sha256(file.read()).hexdigest(), os.stat(path).st_mtime_ns)
    return state


def sha256_of(prefix):
    with open(f"{prefix}/drive_c/Games/Quillbax/quillbax.exe", "rb") as game:
        return hashlib.sha256(game.read()).hexdigest()


def patched_prefixes(home):
    """The prefixes below `home` whose stand-in game holds the payload."""
    found = []
    for root, folders, files in os.walk(home):
        if "quillbax.exe" in files and root.endswith(os.path.join("drive_c", "Games", "Quillbax")):
            with open(os.path.join(root, "quillbax.exe"), "rb") as game:
                game.seek(OFFSETS[-1])
                if game.read(9) == b":/QUILL/M":
                    found.append(root[: -len("/drive_c/Games/Quillbax")])
    return sorted(found)


# The locales the texts are tried in: the variables, the language, and Python's name for the
# set the output must be in.
LOCALES = [
    ({"LANG": "ru_RU.UTF-8"}, "ru", "utf-8"), ({"LC_MESSAGES": "ru_UA.UTF-8"}, "ru", "utf-8"),
    ({"LC_ALL": "C", "LANG": "ru_RU.UTF-8"}, "en", "ascii"),
    ({"LC_ALL": "POSIX", "LANGUAGE": "ru"}, "en", "ascii"),
    ({"LANG": "en_US.UTF-8"}, "en", "utf-8"), ({"LANG": "uk_UA.UTF-8"}, "en", "utf-8"),
    ({"LANGUAGE": "ru", "LANG": "en_US.UTF-8"}, "ru", "utf-8"),
    ({"LANGUAGE": "en", "LANG": "ru_RU.UTF-8"}, "en", "utf-8"),
    ({"LANGUAGE": "ru", "LC_ALL": "C.UTF-8"}, "ru", "utf-8"),  # as ls: C.UTF-8 is not C
    ({"LANG": "C.UTF-8"}, "en", "utf-8"),
    ({"LANG": "ru_RU.KOI8-R"}, "ru", "koi8_r"), ({"LANG": "ru_RU.CP1251"}, "ru", "cp1251"),
    ({"LANG": "ru_RU"}, "ru", "iso8859_5"), ({"LANG": "ru_UA"}, "ru", "koi8_u"),
    ({"LANG": "de_DE.ISO-8859-1"}, "en", "latin-1"),
    ({"LANGUAGE": "ru", "LANG": "de_DE"}, "en", "latin-1"),
]


def on_terminal(home, env):
    """Runs the program in `home` on a pseudo-terminal, its controlling terminal, as a person
    at a terminal runs it, with the locale variables `env`, and presses Enter once it waits for
    it: (whether it waited, its status or None, what the terminal showed)."""
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("WINEPREFIX", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY",
                                "WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG",
                                "LANGUAGE")}
    environment.update(HOME=home, LANG="C.UTF-8")
    environment.update(env)
    pid, terminal = pty.fork()
    if pid == 0:
        os.chdir(home)
        os.execve(PROGRAM, [PROGRAM], environment)
    try:
        status, shown = terminal_run.watch(pid, terminal, until_reading=True)
        waited = status is None and terminal_run.reading_standard_input(pid)
        if waited:
            os.write(terminal, b"\n")
            status, more = terminal_run.watch(pid, terminal, until_reading=False)
            shown += more
        if status is None:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
        else:
            shown += terminal_run.drain(terminal, terminal_run.TIMEOUT)
        return waited, status, shown
    finally:
        os.close(terminal)


def run(home, *arguments, env=None, timeout=60, cwd=None):
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("WINEPREFIX", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY",
                                "WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG",
                                "LANGUAGE")}
    environment["HOME"] = home
    environment["LANG"] = "C.UTF-8"  # the program's own texts in English, unless a case says
    environment.update(env or {})
    try:
        return subprocess.run([PROGRAM, *arguments], env=environment, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout, cwd=cwd or home)
    except subprocess.TimeoutExpired:
        return None


def text_of(result, stream="stderr", encoding="utf-8"):
    """What a run wrote on `stream`, or that it did not end."""
    return "(timed out)" if result is None else getattr(result, stream).decode(encoding)


def new_home(name):
    home = os.path.join(WORK, "homes", name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    return home


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def faugus_games(prefix):
    return faugus_json([{"gameid": "other", "title": "Other", "path": "/gone/other.exe",
                         "prefix": "/gone", "runner": "GE-Proton"},
                        {"gameid": "quillbax", "title": "Квилл Шоу",
                         "path": f"{prefix}/drive_c/Games/Quillbax/quillbax.exe", "prefix": prefix,
                         "runner": "GE-Proton", "mangohud": False}])


# Each case lays out a home and returns the prefix that must be the one found (beside other
# prefixes without the game, which it must pass over).
def case_dot_wine(home):
    return make_prefix(f"{home}/.wine")


def place(pattern):
    """A case for a launcher's own folder: `pattern` with NAME for the prefix's folder name."""
    def lay_out(home):
        make_prefix(f"{home}/{pattern.replace('NAME', 'other')}", registered=False)
        return make_prefix(f"{home}/{pattern.replace('NAME', 'quillbax')}")
    return lay_out


def named_by(folder, settings_file, writer, named=None):
    """A case for a settings file (`settings_file` below the home, made by `writer`) that names
    the prefix at `folder` below the home: as `named` says, or by its whole path."""
    def lay_out(home):
        prefix = make_prefix(f"{home}/{folder}")
        write(f"{home}/{settings_file}", writer(named or prefix))
        return prefix
    return lay_out


def in_folder_named_by(folder, below, settings_file, writer, named=None):
    """A case for a settings file (`settings_file` below the home, made by `writer`) that names a
    folder of prefixes at `folder` below the home (as `named` says, or by its whole path): the
    prefix is at `below` within it, NAME standing for its own folder, beside another without the
    game."""
    def lay_out(home):
        make_prefix(f"{home}/{folder}/{below.replace('NAME', 'other')}", registered=False)
        prefix = make_prefix(f"{home}/{folder}/{below.replace('NAME', 'Квилл Шоу')}")
        write(f"{home}/{settings_file}", writer(named or f"{home}/{folder}"))
        return prefix
    return lay_out


case_heroic_game = named_by(f"Heroic Games/{CYRILLIC}", ".config/heroic/GamesConfig/quillbax.json",
                            heroic_game)


def case_lutris_file_cyrillic(home):
    prefix = make_prefix(f"{home}/{CYRILLIC}/pfx")
    write(f"{home}/.local/share/lutris/games/quillbax-1700000000.yml", lutris_game(prefix))
    write(f"{home}/.local/share/lutris/games/gone-1700000001.yml", lutris_game("/gone/for/good"))
    return prefix


def case_bottles_custom_path(home):
    make_prefix(f"{home}/Bottles Elsewhere/other", registered=False)
    prefix = make_prefix(f"{home}/Bottles Elsewhere/{CYRILLIC.split('/')[1]}")
    write(f"{home}/.local/share/bottles/data.yml", bottles_settings(f"{home}/Bottles Elsewhere"))
    return prefix


def bottle_placeholder(bottles):
    """A case for a bottle made in a folder of its own: its placeholder.yml in `bottles`, below the
    home, names it."""
    def lay_out(home):
        prefix = make_prefix(f"{home}/Моя бутылка/Квилл")
        write(f"{home}/{bottles}/Kvill/placeholder.yml",
              yaml.safe_dump({"Path": prefix}, default_flow_style=False))
        return prefix
    return lay_out


def case_bottles_flatpak_custom_path(home):
    # The bottle was made in a folder of its own while the bottles were in a folder of the
    # player's choosing: its placeholder is there.
    prefix = bottle_placeholder("Bottles Elsewhere")(home)
    write(f"{home}/.var/app/com.usebottles.bottles/data/bottles/data.yml",
          bottles_settings(f"{home}/Bottles Elsewhere"))
    return prefix


def case_steam_library(home):
    prefix = make_prefix(f"{home}/SSD \"fast\"/SteamLibrary/steamapps/compatdata/4711/pfx")
    write(f"{home}/.local/share/Steam/steamapps/libraryfolders.vdf",
          libraryfolders(f"{home}/.local/share/Steam", f"{home}/SSD \"fast\"/SteamLibrary"))
    os.makedirs(f"{home}/.steam")
    os.symlink("../.local/share/Steam", f"{home}/.steam/steam")
    return prefix


def case_steam_master_list(home):
    # config/libraryfolders.vdf lists a library that steamapps/libraryfolders.vdf does not.
    prefix = make_prefix(f"{home}/Игры/Steam/steamapps/compatdata/4711/pfx")
    write(f"{home}/.local/share/Steam/steamapps/libraryfolders.vdf",
          libraryfolders(f"{home}/.local/share/Steam"))
    write(f"{home}/.local/share/Steam/config/libraryfolders.vdf",
          libraryfolders(f"{home}/.local/share/Steam", f"{home}/Игры/Steam"))
    return prefix


def case_steam_old_form(home):
    prefix = make_prefix(f"{home}/old/SteamApps/compatdata/4711/pfx")
    write(f"{home}/.steam/steam/SteamApps/libraryfolders.vdf",
          libraryfolders(f"{home}/old", old_form=True))
    return prefix


def case_heroic_default(home):
    # The prefix games share is there too, without the game.
    shared = make_prefix(f"{home}/Heroic Prefixes/shared", registered=False)
    prefix = make_prefix(f"{home}/Heroic Prefixes/The Quillbax Show")
    write(f"{home}/.config/heroic/config.json",
          heroic_settings({"defaultWinePrefixDir": f"{home}/Heroic Prefixes",
                           "winePrefix": shared}))
    return prefix


def case_portproton_config(home):
    prefix = make_prefix(f"{home}/Мои игры/PortProton/data/prefixes/DEFAULT")
    write(f"{home}/.config/PortProton.conf", f"{home}/Мои игры/PortProton\n")
    return prefix




# Each case: a name, the place it covers as --help lists it, how it lays out its home, and the
# XDG variables it sets (below the home).
CASES = [
    ("~/.wine", "~/.wine", case_dot_wine, {}),
    ("Lutris ~/Games/*", "~/Games/*", place("Games/NAME"), {}),
    ("Lutris game file: Cyrillic escaped and wrapped by PyYAML",
     "~/.local/share/lutris/games/*.yml", case_lutris_file_cyrillic, {}),
    ("Lutris game file: quotes, colons and a long line", "~/.config/lutris/games/*.yml",
     named_by(f"it's \"quoted\": a: b #1 {'x' * 90}",
              ".config/lutris/games/quillbax-1700000000.yml", lutris_game), {}),
    ("Lutris Flatpak game file naming a GOG game's pfx",
     "~/.var/app/net.lutris.Lutris/data/lutris/games/*.yml",
     named_by("Games/gog/the-quillbax-show/pfx",
              ".var/app/net.lutris.Lutris/data/lutris/games/the-quillbax-show-1.yml", lutris_game),
     {}),
    ("Lutris Flatpak game file in its config folder",
     "~/.var/app/net.lutris.Lutris/config/lutris/games/*.yml",
     named_by("Flatpak Games/Квилл",
              ".var/app/net.lutris.Lutris/config/lutris/games/quillbax-1700000000.yml",
              lutris_game), {}),
    ("Lutris game file with ~", "~/.config/lutris/games/*.yml",
     named_by("Spiele/quillbax", ".config/lutris/games/q-1.yml", lutris_game, "~/Spiele/quillbax"),
     {}),
    ("Lutris game file under $XDG_CONFIG_HOME", "~/.config/lutris/games/*.yml",
     named_by("elsewhere/quillbax", "xdg/config/lutris/games/q-1.yml", lutris_game),
     {"XDG_CONFIG_HOME": "xdg/config"}),
    ("Bottles", "~/.local/share/bottles/bottles/*", place(".local/share/bottles/bottles/NAME"), {}),
    ("Bottles under $XDG_DATA_HOME", "~/.local/share/bottles/bottles/*",
     place("data/bottles/bottles/NAME"), {"XDG_DATA_HOME": "data"}),
    ("Bottles bottle in a folder of its own (placeholder.yml)",
     "~/.local/share/bottles/bottles/*/placeholder.yml",
     bottle_placeholder(".local/share/bottles/bottles"), {}),
    ("Bottles custom_bottles_path", "~/.local/share/bottles/data.yml", case_bottles_custom_path,
     {}),
    ("Bottles Flatpak", "~/.var/app/com.usebottles.bottles/data/bottles/bottles/*",
     place(".var/app/com.usebottles.bottles/data/bottles/bottles/NAME"), {}),
    ("Bottles Flatpak bottle in a folder of its own (placeholder.yml)",
     "~/.var/app/com.usebottles.bottles/data/bottles/bottles/*/placeholder.yml",
     bottle_placeholder(".var/app/com.usebottles.bottles/data/bottles/bottles"), {}),
    ("Bottles Flatpak custom_bottles_path, a bottle's placeholder there",
     "~/.var/app/com.usebottles.bottles/data/bottles/data.yml", case_bottles_flatpak_custom_path,
     {}),
    ("Steam", "~/.local/share/Steam/steamapps/compatdata/*/pfx",
     place(".local/share/Steam/steamapps/compatdata/NAME/pfx"), {}),
    ("Steam Flatpak",
     "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/*/pfx",
     place(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/NAME/pfx"),
     {}),
    ("Steam Flatpak (data)",
     "~/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/compatdata/*/pfx",
     place(".var/app/com.valvesoftware.Steam/data/Steam/steamapps/compatdata/NAME/pfx"), {}),
    ("Steam Snap", "~/snap/steam/common/.local/share/Steam/steamapps/compatdata/*/pfx",
     place("snap/steam/common/.local/share/Steam/steamapps/compatdata/NAME/pfx"), {}),
    ("Steam Snap (data)", "~/.snap/data/steam/common/.local/share/Steam/steamapps/compatdata/*/pfx",
     place(".snap/data/steam/common/.local/share/Steam/steamapps/compatdata/NAME/pfx"), {}),
    ("Steam library in libraryfolders.vdf, reached two ways",
     "~/.local/share/Steam/steamapps/compatdata/*/pfx", case_steam_library, {}),
    ("Steam library only in config/libraryfolders.vdf",
     "~/.local/share/Steam/steamapps/compatdata/*/pfx", case_steam_master_list, {}),
    ("Steam's old list form and SteamApps spelling", "~/.steam/steam/steamapps/compatdata/*/pfx",
     case_steam_old_form, {}),
    ("PortProton", "~/PortProton/data/prefixes/*", place("PortProton/data/prefixes/NAME"), {}),
    ("PortProton older folder", "~/PortWINE/PortProton/data/prefixes/*",
     place("PortWINE/PortProton/data/prefixes/NAME"), {}),
    ("PortProton older folder in ~/.local/share",
     "~/.local/share/PortWINE/PortProton/data/prefixes/*",
     place(".local/share/PortWINE/PortProton/data/prefixes/NAME"), {}),
    ("PortProton Flatpak", "~/.var/app/ru.linux_gaming.PortProton/data/prefixes/*",
     place(".var/app/ru.linux_gaming.PortProton/data/prefixes/NAME"), {}),
    ("PortProton folder of the user's choosing", "~/.config/PortProton.conf",
     case_portproton_config, {}),
    ("Heroic", "~/Games/Heroic/Prefixes/*", place("Games/Heroic/Prefixes/NAME"), {}),
    ("Heroic Proton game's pfx", "~/Games/Heroic/Prefixes/*/pfx",
     place("Games/Heroic/Prefixes/NAME/pfx"), {}),
    ("Heroic's older default folder", "~/Games/Heroic/Prefixes/default/*",
     place("Games/Heroic/Prefixes/default/NAME"), {}),
    ("Heroic's older default folder, a Proton game's pfx", "~/Games/Heroic/Prefixes/default/*/pfx",
     place("Games/Heroic/Prefixes/default/NAME/pfx"), {}),
    ("Heroic game settings, Cyrillic as Heroic writes it", "~/.config/heroic/GamesConfig/*.json",
     case_heroic_game, {}),
    ("Heroic's default prefix folder", "~/.config/heroic/config.json", case_heroic_default, {}),
    ("Heroic's default prefix folder by its older name, a Proton game's pfx",
     "~/.config/heroic/config.json",
     in_folder_named_by("Heroic Old Prefixes", "NAME/pfx", ".config/heroic/config.json",
                        lambda folder: heroic_settings({"defaultWinePrefix": folder})), {}),
    # A Proton game without umu: Heroic names the folder, Proton made the prefix in pfx.
    ("Heroic Flatpak Proton game: <winePrefix>/pfx, named with ~",
     "~/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/*.json",
     named_by("Games/Heroic/Quillbax/pfx",
              ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/q.json", heroic_game,
              "~/Games/Heroic/Quillbax"), {}),
    ("Heroic Flatpak: the prefix games share holds it, named with ~",
     "~/.var/app/com.heroicgameslauncher.hgl/config/heroic/config.json",
     named_by("Wine/Heroic общий", ".var/app/com.heroicgameslauncher.hgl/config/heroic/config.json",
              lambda folder: heroic_settings({"winePrefix": folder}), "~/Wine/Heroic общий"), {}),
    ("umu", "~/Games/umu/*", place("Games/umu/NAME"), {}),
    ("Faugus", "~/Faugus/*", place("Faugus/NAME"), {}),
    ("Faugus games.json with $HOME", "~/.local/share/faugus-launcher/games.json",
     named_by("Faugus Prefixes/квилл", ".local/share/faugus-launcher/games.json", faugus_games,
              "$HOME/Faugus Prefixes/квилл"), {}),
    ("Faugus games.json where Faugus kept it before", "~/.config/faugus-launcher/games.json",
     named_by("Игры/Faugus Old/квилл", ".config/faugus-launcher/games.json", faugus_games), {}),
    ("Faugus default-prefix", "~/.config/faugus-launcher/config.json",
     in_folder_named_by("Игры/Faugus", "NAME", ".config/faugus-launcher/config.json",
                        faugus_settings), {}),
    ("Faugus Flatpak games.json with ~",
     "~/.var/app/io.github.Faugus.faugus-launcher/data/faugus-launcher/games.json",
     named_by("Flatpak Faugus/квилл",
              ".var/app/io.github.Faugus.faugus-launcher/data/faugus-launcher/games.json",
              faugus_games, "~/Flatpak Faugus/квилл"), {}),
    ("Faugus Flatpak games.json where Faugus kept it before, with ${HOME}",
     "~/.var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher/games.json",
     named_by("Flatpak Faugus Old/квилл",
              ".var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher/games.json",
              faugus_games, "${HOME}/Flatpak Faugus Old/квилл"), {}),
    ("Faugus Flatpak default-prefix with ~",
     "~/.var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher/config.json",
     in_folder_named_by("Flatpak Faugus Prefixes", "NAME",
                        ".var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher/"
                        "config.json", faugus_settings, "~/Flatpak Faugus Prefixes"), {}),
    ("Minigalaxy", "~/GOG Games/*/prefix", place("GOG Games/NAME/prefix"), {}),
    ("Minigalaxy install_dir", "~/.config/minigalaxy/config.json",
     in_folder_named_by("GOG", "NAME/prefix", ".config/minigalaxy/config.json",
                        minigalaxy_settings), {}),
    ("Minigalaxy Flatpak install_dir",
     "~/.var/app/io.github.sharkwouter.Minigalaxy/config/minigalaxy/config.json",
     in_folder_named_by("Игры/GOG", "NAME/prefix",
                        ".var/app/io.github.sharkwouter.Minigalaxy/config/minigalaxy/config.json",
                        minigalaxy_settings), {}),
    ("winetricks", "~/.local/share/wineprefixes/*", place(".local/share/wineprefixes/NAME"), {}),
    ("PlayOnLinux", "~/.PlayOnLinux/wineprefix/*", place(".PlayOnLinux/wineprefix/NAME"), {}),
    ("CrossOver", "~/.cxoffice/*", place(".cxoffice/NAME"), {}),
]

# Every settings file the search reads, relative to the home: each the table covers, and
# Steam's lists of libraries.
SETTINGS_FILES = sorted({covers[2:].replace("*", "hostile") for _, covers, _, _ in CASES
                         if covers.endswith((".yml", ".json", ".conf"))}) + [
    ".local/share/Steam/steamapps/libraryfolders.vdf",
    ".local/share/Steam/config/libraryfolders.vdf",
]


def laid_out_at(home, env, covers):
    """Whether a case's home holds what it says it covers: the place's path up to its first "*"
    (for Steam's, the library's own folder), ~/.local/share and ~/.config as `env` says."""
    path = covers.split("*")[0].split("/steamapps/compatdata/")[0]
    for root, variable in (("~/.local/share/", "XDG_DATA_HOME"), ("~/.config/", "XDG_CONFIG_HOME")):
        if path.startswith(root) and variable in env:
            path = f"{env[variable]}/{path[len(root):]}"
    return os.path.lexists(path.replace("~", home, 1))


def hostile(kind, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "long line":
        with open(path, "w") as file:  # far longer than any line a launcher writes
            file.write('"path" "' + "a" * 200000 + '"\nprefix: ' + "(" * 100000 + "\n")
    elif kind == "FIFO":
        os.mkfifo(path)
    elif kind == "/dev/zero":
        os.symlink("/dev/zero", path)
    elif kind == "binary":
        with open(path, "wb") as file:
            file.write(bytes(range(256)) * 64 + b"\x00\xff{{[[")
    elif kind == "deeply nested":
        with open(path, "w") as file:
            file.write("[" * 100000 + "]" * 100000 + "\n" + "{" * 50000 + "\n- " * 50000)
    elif kind == "too big":
        with open(path, "wb") as file:  # sparse: far past any cap, nothing on disk
            file.truncate(1 << 34)
    elif kind == "loop":
        os.symlink(os.path.basename(path), path)


def main():
    shutil.rmtree(os.path.join(WORK, "homes"), ignore_errors=True)

    for name, covers, lay_out, env in CASES:
        home = new_home("case")
        want = lay_out(home)
        env = {k: os.path.join(home, v) for k, v in env.items()}
        result = run(home, env=env)
        got = patched_prefixes(home)
        check(name, result is not None and result.returncode == 0 and got == [want] and
              f"the game is in the Wine prefix {want}" in result.stderr.decode() and
              laid_out_at(home, env, covers),
              f"  want {want}\n  patched {got}\n  laid out at {covers}: "
              f"{laid_out_at(home, env, covers)}\n" +
              (result.stderr.decode() if result else "  (timed out)"))

    # The fault a missed prefix makes: one copy found where there are two, the other patched.
    home = new_home("several")
    first = make_prefix(f"{home}/.wine")
    case_lutris_file_cyrillic(home)
    result = run(home)
    err = result.stderr.decode() if result else ""
    check("several: a Cyrillic Lutris prefix and ~/.wine: none patched, both listed, exit 64",
          result is not None and result.returncode == 64 and patched_prefixes(home) == [] and
          f"{PROGRAM} --prefix '" + first + "'" in err and "# Lutris" in err and
          "\\u" not in err, err)

    # Each suggested command, run by bash as printed from the folder the program was started
    # in, patches the copy it names: started by its path, from its own folder, by name on PATH,
    # and by a path with a space (a link to it in such a folder), which the command quotes.
    program_folder, program_name = os.path.split(PROGRAM)
    spaced = f"{WORK}/My Games/{program_name}"
    os.makedirs(os.path.dirname(spaced), exist_ok=True)
    if not os.path.lexists(spaced):
        os.symlink(PROGRAM, spaced)
    for how, argv0, cwd, path in [("by its full path", PROGRAM, home, None),
                                  ("from its own folder", "./" + program_name, program_folder,
                                   None),
                                  ("by name on PATH", program_name, home, program_folder),
                                  ("by a path with a space", spaced, home, None),
                                  ("by a relative path with a space", "My Games/" + program_name,
                                   WORK, None)]:
        for prefix in (first, f"{home}/Игры"):
            for root, _, files in os.walk(prefix):
                if "quillbax.exe" in files:
                    with open(os.path.join(root, "quillbax.exe"), "r+b") as game:
                        game.seek(OFFSETS[-1])
                        game.write(b"\x90" * 9)
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("WINEPREFIX", "DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LANG")}
        environment.update(HOME=home, LANG="C.UTF-8")
        if path:
            environment["PATH"] = path + ":" + environment.get("PATH", "/usr/bin:/bin")
        started = subprocess.run([argv0], executable=PROGRAM, env=environment, cwd=cwd,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        lines = [line for line in started.stderr.decode().split("\n")
                 if line.startswith("  ") and " --prefix " in line]
        picked = []
        for line in lines:
            before = patched_prefixes(home)
            ran = subprocess.run(["bash", "-c", line], env=environment, cwd=cwd,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            picked.append((ran.returncode, sorted(set(patched_prefixes(home)) - set(before))))
        check(f"several, started {how}: each suggested command runs as printed and patches its copy",
              started.returncode == 64 and len(lines) == 2 and
              all(line.startswith(f"  {shlex.quote(argv0)} --prefix ") for line in lines) and
              [status for status, _ in picked] == [0, 0] and
              sorted(p for _, new in picked for p in new) == patched_prefixes(home) and
              all(len(new) == 1 for _, new in picked),
              started.stderr.decode() + f"\n  ran: {picked}")

    # Copies left behind (an old install whose game file was deleted, another version) stand in
    # no copy's way, and each is named with why; only two or more copies make the player choose.
    def gone(prefix):
        os.remove(f"{prefix}/drive_c/Games/Quillbax/quillbax.exe")

    def other_version(prefix):
        with open(f"{prefix}/drive_c/Games/Quillbax/quillbax.exe", "r+b") as game:
            game.truncate(1206709)

    for name, layout, status, want_patched, named in [
            ("a copy and an old install whose game file is gone",
             {".wine": None, "Games/quillbax-old": gone}, 0, [".wine"],
             {"Games/quillbax-old": "No such file or directory"}),
            ("a copy and another version",
             {".wine": other_version, "Games/quillbax": None}, 0, ["Games/quillbax"],
             {".wine": "bytes; not the program file"}),
            ("two copies and an old install: the player picks among the copies",
             {".wine": None, "Games/a": gone, "Games/b": None}, 64, [],
             {"Games/a": "No such file or directory"}),
            ("only left behind: the other version's outcome, the other named",
             {".wine": gone, "Games/a": other_version}, 2, [],
             {".wine": "No such file or directory"}),
            ("only installs whose file is gone: not installed, the other named",
             {".wine": gone, "Games/a": gone}, 1, [],
             {"Games/a": "No such file or directory"})]:
        home = new_home("left-behind")
        for folder, spoil in layout.items():
            make_prefix(f"{home}/{folder}")
            if spoil:
                spoil(f"{home}/{folder}")
        result = run(home)
        err = text_of(result)
        passed_over = [line for line in err.split("\n") if line.startswith("quillbax_ptch: passed")]
        suggested = [line for line in err.split("\n") if line.startswith(f"  {PROGRAM} --prefix")]
        copies = [f for f, spoil in layout.items() if spoil is None]
        check(f"left behind: {name}", result is not None and result.returncode == status and
              patched_prefixes(home) == [f"{home}/{p}" for p in want_patched] and
              len(passed_over) == len(named) and
              all(any(f"passed over {home}/{f} (" in line and why in line for line in passed_over)
                  for f, why in named.items()) and
              len(suggested) == (len(copies) if status == 64 else 0), err)
    # The same rule in --list: which a run would take, and which it passes over.
    for layout, want in [({".wine": None, "Games/quillbax-old": gone},
                          "A run without --prefix takes HOME/.wine (Wine)\n"
                          "  passed over HOME/Games/quillbax-old (Lutris), a copy left behind: "),
                         ({".wine": None, "Games/a": gone, "Games/b": None},
                          "A run without --prefix patches none of the 2 copies of the game")]:
        home = new_home("left-behind-list")
        for folder, spoil in layout.items():
            make_prefix(f"{home}/{folder}")
            if spoil:
                spoil(f"{home}/{folder}")
        out = text_of(run(home, "--list"), "stdout")
        check(f"--list says which a run takes: {want.split(chr(10))[0]}",
              want.replace("HOME", home) in out, out)

    # Folder names that are no text, or hold controls: what reaches the terminal is valid UTF-8
    # without them, and each suggested command, pasted into bash, names the very folder.
    home = new_home("odd names")
    odd = [os.fsdecode(f"{home}/Games/".encode() + name)
           for name in [b"two\nlines", b"csi \x9b31m", b"\xff\xfe", b"esc \x1b]0;t\x07",
                        b"it's \xd0\x98\xd0\xb3\xd1\x80\xd1\x8b", b"tab\there"]]
    for folder in odd:
        make_prefix(folder)
    result = run(home)
    listed = run(home, "--list")
    shown = []
    for stream in ([result.stderr] if result else []) + ([listed.stdout] if listed else []):
        try:
            text = stream.decode("utf-8")
        except UnicodeDecodeError as error:
            text = f"(not UTF-8: {error})"
        shown.append(text)
    clean = len(shown) == 2 and all(
        "(not UTF-8" not in text and
        not any(ord(c) < 0x20 and c != "\n" or 0x7f <= ord(c) <= 0x9f for c in text)
        for text in shown)
    commands = [line.replace(PROGRAM, "quillbax_ptch", 1)
                for line in (shown[0] if shown else "").split("\n")
                if line.startswith(f"  {PROGRAM} --prefix ")]
    named = []
    for command in commands:
        # The line as a player pastes it, with a stand-in that prints the folder it is given.
        said = subprocess.run(["bash", "-c", 'quillbax_ptch() { printf %s "$2"; }\n' + command],
                              capture_output=True)
        named.append(os.fsdecode(said.stdout))
    check("odd folder names: shown as valid UTF-8 without controls, commands name each folder",
          result is not None and result.returncode == 64 and clean and
          sorted(named) == sorted(odd), "\n".join(shown) + f"\n  named: {named!r}")

    # What is named wins over the search: --prefix (relative to where it is typed), WINEPREFIX.
    for name, arguments, env, want in [
            ("--prefix wins over the search", ["--prefix", "HOME/Games/b"], {}, "Games/b"),
            ("--prefix=DIR relative to where it is typed", ["--prefix=Games/b"], {}, "Games/b"),
            ("WINEPREFIX wins over the search", [], {"WINEPREFIX": "HOME/Games/b"}, "Games/b")]:
        home = new_home("named")
        make_prefix(f"{home}/.wine")
        make_prefix(f"{home}/Games/a")
        make_prefix(f"{home}/Games/b")
        result = run(home, *[a.replace("HOME", home) for a in arguments],
                     env={k: v.replace("HOME", home) for k, v in env.items()})
        check(name, result is not None and result.returncode == 0 and
              patched_prefixes(home) == [f"{home}/{want}"] and not result.stderr,
              result.stderr.decode() if result else "timed out")

    # The folder named (--prefix, WINEPREFIX) resolved as the kernel resolves it (links and ".."),
    # then the prefix at or above it: a run patches there and nowhere else, --list looks there,
    # and where that prefix is not the folder named, both say which prefix it is. Each case: the
    # folder named (relative to `cwd` below the home, or HOME/...), the prefix taken as --list's
    # "Wine runs:" names it, the prefix whose game is patched, and the line said ("" for none).
    pfx = "HOME/compatdata/1234/pfx"
    game = f"{pfx}/drive_c/Games/Quillbax"
    not_a_prefix = ("is not a Wine prefix, nor a folder inside one: a prefix is the folder that "
                    "holds drive_c and system.reg")
    for name, given, cwd, taken, patched, said in [
            ("the prefix", pfx, "", pfx, pfx, ""),
            ("the prefix, separators after it", "HOME/compatdata/5678/pfx//", "",
             "HOME/compatdata/5678/pfx", "HOME/compatdata/5678/pfx", ""),
            ("the game's folder", game, "", pfx, pfx, f"{game} is inside the Wine prefix {pfx}"),
            ("drive_c/", f"{pfx}/drive_c/", "", pfx, pfx,
             f"{pfx}/drive_c is inside the Wine prefix {pfx}"),
            ("the game's program file", f"{game}/quillbax.exe", "", pfx, pfx,
             f"{game}/quillbax.exe is inside the Wine prefix {pfx}"),
            ("a drive's link", f"{pfx}/dosdevices/c:/Games", "", pfx, pfx,
             f"{pfx}/dosdevices/c:/Games leads to {pfx}/drive_c/Games, inside the Wine prefix "
             f"{pfx}: the game is patched there"),
            ("\"..\" out of a prefix into a folder in none", "../../5678", "compatdata/1234/pfx",
             None, None, f"HOME/compatdata/5678 {not_a_prefix}"),
            ("\"..\" out of a prefix into another", "../../5678/pfx", "compatdata/1234/pfx",
             "HOME/compatdata/5678/pfx", "HOME/compatdata/5678/pfx", ""),
            ("~/.wine/.. (the home, in no prefix)", "HOME/.wine/..", "", None, None,
             f"HOME {not_a_prefix}"),
            ("a link to the game's folder", "HOME/game-folder", "", pfx, pfx,
             f"HOME/game-folder leads to {game}, inside the Wine prefix {pfx}: the game is "
             "patched there"),
            ("a link to the game's file", "HOME/game-file", "", pfx, pfx,
             f"HOME/game-file leads to {game}/quillbax.exe, inside the Wine prefix {pfx}"),
            ("\"..\" after a link to the game's folder", "HOME/game-folder/../../..", "", pfx,
             pfx, ""),
            # As ~/.steam/steam leads to Steam's folder: the prefix by the link's name, no note.
            ("a link to a prefix", "HOME/steam", "", "HOME/steam", "HOME/compatdata/5678/pfx", ""),
            ("a folder in a prefix inside a prefix", f"{pfx}/drive_c/inner/deeper", "",
             f"{pfx}/drive_c/inner", f"{pfx}/drive_c/inner",
             f"{pfx}/drive_c/inner/deeper is inside the Wine prefix {pfx}/drive_c/inner"),
            ("a folder in no prefix", "HOME/Documents", "", None, None,
             f"HOME/Documents {not_a_prefix}"),
            ("a link to a folder in no prefix", "HOME/documents-link", "", None, None,
             f"HOME/documents-link leads to HOME/Documents, which {not_a_prefix}"),
            ("a folder that is not there", "HOME/Games/nowhere", "", None, None,
             "HOME/Games/nowhere: No such file or directory")]:
        home = new_home("named-folders")
        for prefix in (pfx, "HOME/compatdata/5678/pfx", f"{pfx}/drive_c/inner", "HOME/.wine"):
            make_prefix(prefix.replace("HOME", home))
        os.makedirs(f"{home}/{pfx[5:]}/drive_c/inner/deeper")
        os.makedirs(f"{home}/Documents")
        os.symlink(game.replace("HOME", home), f"{home}/game-folder")
        os.symlink(game.replace("HOME", home) + "/quillbax.exe", f"{home}/game-file")
        os.symlink(f"{home}/compatdata/5678/pfx", f"{home}/steam")
        os.symlink("Documents", f"{home}/documents-link")
        given, said = given.replace("HOME", home), said.replace("HOME", home)
        folder = os.path.join(home, cwd)
        absolute = os.path.join(folder, given)
        for how, arguments, env in [("--prefix", ["--prefix", given], {}),
                                    ("WINEPREFIX", [], {"WINEPREFIX": absolute})]:
            result = run(home, *arguments, env=env, cwd=folder)
            err = text_of(result)
            if not patched:
                told = said in err
            elif said:
                told = err.startswith(f"quillbax_ptch: {said}") and err.count("\n") == 1
            else:
                told = not err
            check(f"{how} names {name}: " +
                  (f"{patched[5:]} patched" if patched else "none patched, and why"),
                  result is not None and result.returncode == (0 if patched else 1) and
                  patched_prefixes(home) == ([patched.replace("HOME", home)] if patched else [])
                  and told, err)
            for prefix in patched_prefixes(home):
                make_prefix(prefix)
        result = run(home, "--list", env={"WINEPREFIX": absolute}, cwd=folder)
        listed = text_of(result, "stdout").split("\n\n")[0]
        runs = (taken or "").replace("HOME", home) + "/dosdevices/c:/Games/Quillbax/quillbax.exe"
        check(f"--list with WINEPREFIX naming {name}: " +
              (f"takes {taken[5:]}" if taken else "none, and why"),
              result is not None and result.returncode == 0 and
              (f"  Wine runs: {runs}\n" in listed if taken else "Wine runs" not in listed) and
              (listed.split("\n")[1].startswith(f"  {said}" if said else "  registered: ")) and
              not patched_prefixes(home), listed)

    # Hostile settings files beside a prefix that must still be found, each kind everywhere.
    for kind in ["long line", "FIFO", "/dev/zero", "binary", "deeply nested", "too big", "loop"]:
        home = new_home("hostile")
        want = case_heroic_game(home)
        for relative in SETTINGS_FILES:
            path = os.path.join(home, relative)
            if not os.path.lexists(path):
                hostile(kind, path)
        started = time.monotonic()
        result = run(home, timeout=30)
        check(f"hostile settings files ({kind}) are passed over; the prefix is found",
              result is not None and result.returncode == 0 and patched_prefixes(home) == [want],
              "  timed out" if result is None else
              f"  exit {result.returncode}\n{result.stderr.decode()[-2000:]}")
        if result is not None:
            print(f"   ({kind}: {time.monotonic() - started:.2f} s)")

    # Nothing found: the not-installed message, and where it looked.
    home = new_home("none")
    make_prefix(f"{home}/.wine", registered=False)
    os.makedirs(f"{home}/Games")
    os.symlink("/nowhere/at/all", f"{home}/Games/broken")
    os.symlink("loop", f"{home}/Games/loop")
    os.symlink(".", f"{home}/Games/self")
    result = run(home)
    err = result.stderr.decode() if result else ""
    check("none: not installed (exit 1), how many prefixes were found, and what to do next",
          result is not None and result.returncode == 1 and
          "Не установлена на вашем компьютере" in err and
          "Wine prefixes found: 1; the game is registered in none of them." in err and
          f"{PROGRAM} --list\n" in err and f"{PROGRAM} --prefix DIR\n" in err and
          "Minigalaxy:" not in err and len(err.encode()) < 600, err)
    # The --list it suggests, as printed, runs in bash where the program was started by a path
    # with a space.
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("WINEPREFIX", "DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LANG")}
    environment.update(HOME=home, LANG="C.UTF-8")
    started = subprocess.run([spaced], executable=PROGRAM, env=environment, cwd=home,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    err = started.stderr.decode()
    suggested = [line.split(": ", 1)[1] for line in err.split("\n")
                 if line.startswith("Where it looked and what each holds: ")]
    listed = subprocess.run(["bash", "-c", suggested[0] if suggested else "false"],
                            env=environment, cwd=home, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
    check("none, started by a path with a space: the --list it suggests runs as printed",
          started.returncode == 1 and suggested == [f"{shlex.quote(spaced)} --list"] and
          listed.returncode == 0 and
          listed.stdout.decode().startswith("Wine prefixes found: 1\n"),
          err + listed.stderr.decode())
    home = new_home("none-at-all")
    result = run(home)
    err = text_of(result)
    check("no prefix at all: not installed (exit 1), none found, and what to do next",
          result is not None and result.returncode == 1 and
          "no Wine prefix was found where launchers keep theirs." in err and
          f"{PROGRAM} --list\n" in err, err)

    # --list: every place, every prefix, and the state of each game file; nothing written.
    home = new_home("list")
    states = {}
    for name in ["patched", "fresh", "short", "missing", "in use"]:
        states[name] = make_prefix(f"{home}/Games/{name}")
    make_prefix(f"{home}/Games/unregistered", registered=False)
    with open(f"{states['patched']}/drive_c/Games/Quillbax/quillbax.exe", "r+b") as game:
        for offset in OFFSETS:
            game.seek(offset)
            game.write(b":/QUILL/M")
    with open(f"{states['short']}/drive_c/Games/Quillbax/quillbax.exe", "r+b") as game:
        game.truncate(1206709)
    os.remove(f"{states['missing']}/drive_c/Games/Quillbax/quillbax.exe")
    before = files_below(home)
    held = open(f"{states['in use']}/drive_c/Games/Quillbax/quillbax.exe", "rb")
    result = run(home, "--list")
    held.close()
    out = result.stdout.decode() if result else ""
    blocks = {}
    for block in out.split("\n  " + home + "/Games/")[1:]:
        blocks[block.split(" (")[0]] = block
    expected = {"patched": "state: already patched", "fresh": "state: not patched yet",
                "short": "state: not a supported version", "missing": "No such file or directory",
                "in use": "in use by another process",
                "unregistered": "not registered (no App Paths entry for its program)"}
    check("--list: exit 0, places, prefixes and each file's state",
          result is not None and result.returncode == 0 and
          "A run without --prefix patches none of the 3 copies of the game" in out and
          f"passed over {states['short']} (Lutris)" in out and
          f"passed over {states['missing']} (Lutris)" in out and
          f"Lutris: {home}/Games/*" in out and f"Steam: {home}/.steam/steam/" in out and
          "Wine prefixes found: 6" in out and "Copies of the game: 3; copies left behind: 2" in out and
          out.index("Wine prefixes found:") < out.index("Places looked in:") and
          f"file: 1,484,800 bytes, SHA-256 {sha256_of(states['fresh'])}" in blocks.get("fresh", "") and
          "state: a copy left behind, its game file gone" in blocks.get("missing", "") and
          all(want in blocks.get(name, "") for name, want in expected.items()) and
          f"Wine runs: {states['fresh']}/dosdevices/c:/Games/Quillbax/quillbax.exe" in out,
          out + (result.stderr.decode() if result else ""))
    after = files_below(home)
    check("--list changes nothing: each game file and system.reg the same bytes and time",
          before == after and len(before) == 6 + 5,  # six hives, five game files
          "  changed: " + ", ".join(sorted(p for p in before.keys() | after.keys()
                                           if before.get(p) != after.get(p))))

    # A figure, not a test: 200 prefixes spread over the launchers, with their settings files.
    home = new_home("many")
    # Each prefix's system.reg the size of a fresh Wine prefix's (about 3 MB), the game's key
    # absent.
    hive = make_prefix(f"{WORK}/homes/template", registered=False)
    with open(f"{hive}/system.reg", "a") as padding:
        for i in range(30000):
            padding.write(f"\n[Software\\\\Classes\\\\CLSID\\\\{{{i:08x}-0000-0000-c000-"
                          f"000000000046}}\\\\InProcServer32] 1797319837\n#time=1d9f00000000000\n"
                          f"@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n"
                          f"\"ThreadingModel\"=\"Both\"\n")
    spots = ["Games/g{}", ".local/share/bottles/bottles/b{}", ".local/share/Steam/steamapps/"
             "compatdata/{}/pfx", "PortProton/data/prefixes/p{}", "Faugus/f{}",
             ".local/share/wineprefixes/w{}", "Lutris Elsewhere/l{}", "Heroic/h{}"]
    for i in range(200):
        folder = f"{home}/{spots[i % len(spots)].format(i)}"
        os.makedirs(folder)
        os.makedirs(f"{folder}/dosdevices")
        # The same hive in each, linked rather than copied: a prefix is told by its folder.
        os.link(f"{hive}/system.reg", f"{folder}/system.reg")
        if spots[i % len(spots)].startswith("Lutris"):
            write(f"{home}/.local/share/lutris/games/l{i}.yml", lutris_game(folder))
        if spots[i % len(spots)].startswith("Heroic"):
            write(f"{home}/.config/heroic/GamesConfig/h{i}.json", heroic_game(folder))
    want = make_prefix(f"{home}/Games/quillbax")
    started = time.monotonic()
    result = run(home)
    took = time.monotonic() - started
    check("201 prefixes, one with the game", result is not None and result.returncode == 0 and
          patched_prefixes(home) == [want])
    print(f"   (searching 201 prefixes over 8 kinds of place, with 50 settings files and "
          f"{os.path.getsize(hive + '/system.reg')} bytes of system.reg each, took {took:.3f} s)")

    # A run and --list tell one story: a copy left behind alone is never announced as found;
    # a game file a run cannot write is said to be so, with the same words in both.
    home = new_home("one story")
    prefix = make_prefix(f"{home}/.wine")
    game = f"{prefix}/drive_c/Games/Quillbax/quillbax.exe"
    shown = f"{prefix}/dosdevices/c:/Games/Quillbax/quillbax.exe"  # as Wine reaches it
    os.remove(game)
    result, listed = run(home), run(home, "--list")
    err, out = text_of(result), text_of(listed, "stdout")
    check("a copy left behind alone: not announced as found, and --list counts it left behind",
          result is not None and result.returncode == 1 and
          f"registered only in the Wine prefix {prefix} (Wine), where its copy is left behind" in err
          and "the game is in the Wine prefix" not in err and
          f"{shown}: No such file or directory" in err and
          "state: a copy left behind, its game file gone" in out and
          "Copies of the game: 0; copies left behind: 1" in out, err + out)
    if os.geteuid() == 0:
        for name, arrange, words in [
                ("a read-only mount", "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"",
                 "Read-only file system. If the game is on a Windows partition"),
                ("an immutable file", "chattr +i \"$1/quillbax.exe\"",
                 "Operation not permitted (is the file marked immutable?)")]:
            make_prefix(prefix)
            folder = os.path.dirname(game)
            environment = {k: v for k, v in os.environ.items()
                           if k not in ("WINEPREFIX", "DISPLAY", "WAYLAND_DISPLAY", "LC_ALL",
                                        "LANGUAGE")}
            environment.update(HOME=home, LANG="C.UTF-8")
            # In a mount namespace of its own: the mount ends with it.
            script = arrange + '\nshift\n"$@" --list; echo "== $?"; "$@"; echo "== $?" >&2'
            ran = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", script,
                                  "sh", folder, PROGRAM], env=environment,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            subprocess.run(["chattr", "-i", game], capture_output=True)
            out, err = ran.stdout.decode(), ran.stderr.decode()
            check(f"{name}: --list says a run cannot write it, the run refuses with the same words",
                  f"a run cannot write it ({shown}: {words}" in out and out.endswith("== 0\n") and
                  f"{shown}: {words}" in err and err.endswith("== 1\n") and
                  patched_prefixes(home) == [], out + err)
    else:
        print("skipped: a read-only mount and an immutable file (they need root)")

    # The program's own texts in the locale's language: Russian for ru_*, English otherwise.
    home = new_home("locale")
    make_prefix(f"{home}/.wine")
    make_prefix(f"{home}/Games/quillbax")
    none_home = new_home("locale-not-found")
    # LANGUAGE first, as gettext takes it (not in the locale C or POSIX); text in the terminal's
    # character set, as glibc's locale of that name has it: the name's own, else glibc's for
    # the name ("ru_RU" is ISO-8859-5, "ru_UA" KOI8-U, "de_DE" ISO-8859-1), ASCII for C. In a
    # set without Cyrillic the texts are English and the game's lines in Latin letters.
    for locale, want, encoding in LOCALES:
        several = run(home, env=locale)
        listed = run(home, "--list", env=locale)
        helped = run(home, "--help", env=locale)
        misused = run(home, "--bogus", env=locale)
        missing = run(none_home, env=locale)
        streams = [several and several.stderr, listed and listed.stdout, helped and helped.stdout,
                   misused and misused.stderr, missing and missing.stderr]
        try:
            texts = [(b or b"").decode(encoding) for b in streams]
        except UnicodeDecodeError as error:
            texts = [f"(not {encoding}: {error})"] * len(streams)
        russian = ["игра зарегистрирована в нескольких префиксах Wine (всего: 2); ничего не изменено",
                   "Копий игры: 2; остатков старых установок: 0", "Использование: quillbax_ptch",
                   "принимает только аргументы --non-interactive, --prefix ПАПКА"]
        english = ["the game is registered in 2 Wine prefixes; nothing was changed",
                   "Copies of the game: 2; copies left behind: 0", "Usage: quillbax_ptch",
                   "takes no arguments but --non-interactive, --prefix DIR"]
        if encoding != "utf-8":
            # The quotes the 8-bit sets lack are plain there.
            russian = [line.replace("«", '"').replace("»", '"') for line in russian]
        expected, other = (russian, english) if want == "ru" else (english, russian)
        # The game's own lines: as they are wherever Cyrillic can be written, else in Latin.
        game_lines = ["Игра: The Quillbax Show (Квилл Шоу)\nНе установлена на вашем компьютере",
                      "Igra: The Quillbax Show (Kvill Shou)\nNe ustanovlena na vashem komp`yutere"]
        if encoding in ("ascii", "latin-1"):
            game_lines.reverse()
        expected, other = expected + game_lines[:1], other + game_lines[1:]
        # Where Russian cannot be written, nothing but ASCII is (the folders here are ASCII).
        ascii_only = encoding not in ("ascii", "latin-1") or all(
            b is not None and b.isascii() for b in streams)
        check(f"texts in {want} for {locale}, in {encoding}",
              several is not None and several.returncode == 64 and missing is not None and
              missing.returncode == 1 and ascii_only and
              all(e in t and o not in t for e, o, t in zip(expected, other, texts)),
              "\n".join(t[:300] for t in texts))
        # At a terminal too: the message, the reason and the question whether to close, all in
        # the terminal's set.
        waited, status, shown = on_terminal(none_home, locale)
        prompt = ["Нажмите Enter, чтобы закрыть.", "Press Enter to close."]
        if want != "ru":
            prompt.reverse()
        try:
            screen = shown.decode(encoding)
        except UnicodeDecodeError as error:
            screen = f"(not {encoding}: {error})"
        check(f"at a terminal in {locale}: the message and the question, in {encoding}",
              waited and status == 1 and game_lines[0].replace("\n", "\r\n") in screen and
              game_lines[1].split("\n")[1] not in screen and prompt[0] in screen and
              prompt[1] not in screen and (encoding not in ("ascii", "latin-1") or shown.isascii()),
              screen)

    # In every set, each suggested command, pasted back as the terminal shows it (the same
    # bytes), names the very folder: what the set cannot show, as $'\x..' of the name's bytes.
    home = new_home("locale-commands")
    folders = [f"{home}/Games/Café", f"{home}/Games/Квилл Шоу"]
    for folder in folders:
        make_prefix(folder)
    for locale, want, encoding in LOCALES:
        result = run(home, env=locale)
        err = result.stderr if result else b""
        try:
            err.decode(encoding)
            decoded = True
        except UnicodeDecodeError:
            decoded = False
        commands = [line.replace(os.fsencode(PROGRAM), b"quillbax_ptch", 1)
                    for line in err.split(b"\n") if line.startswith(os.fsencode(f"  {PROGRAM} --prefix "))]
        named = []
        for command in commands:
            said = subprocess.run(["bash", "-c", b'quillbax_ptch() { printf %s "$2"; }\n' + command],
                                  capture_output=True, env={**os.environ, **locale})
            named.append(os.fsdecode(said.stdout))
        check(f"suggested commands for {locale}, in {encoding}: each names its folder",
              result is not None and result.returncode == 64 and decoded and
              sorted(named) == sorted(folders), err.decode("latin-1") + f"\n  named: {named!r}")
    home = new_home("locale-none")
    result = run(home, env={"LANG": "ru_RU.UTF-8"})
    err = text_of(result)
    check("not found, in Russian: the fixed message, then the reason in Russian",
          result is not None and result.returncode == 1 and "Не установлена на вашем компьютере" in err and
          "префиксы Wine не найдены там, где их хранят программы запуска (лаунчеры)." in err and
          f"Где программа искала, покажет команда: {PROGRAM} --list" in err, err)

    # The reasons a named prefix is refused, in Russian too.
    home = new_home("locale-refused")
    make_prefix(f"{home}/unregistered", registered=False)
    result = run(home, "--prefix", f"{home}/unregistered", env={"LANG": "ru_RU.UTF-8"})
    err = text_of(result)
    check("not registered in the named prefix, in Russian: the reason in Russian",
          result is not None and result.returncode == 1 and
          f"{home}/unregistered/system.reg: игра там не зарегистрирована" in err, err)

    # With HOME unset, the home is the user database's, as every program takes it: --list,
    # which changes nothing, says where it looked.
    database_home = pwd.getpwuid(os.getuid()).pw_dir
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("HOME", "WINEPREFIX", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                "DISPLAY", "WAYLAND_DISPLAY")}
    environment["LC_ALL"] = "C.UTF-8"
    listed = subprocess.run([PROGRAM, "--list"], env=environment, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60, cwd=WORK)
    out = listed.stdout.decode(errors="replace")
    check("HOME unset: the search starts in the user database's home",
          listed.returncode == 0 and f"  Wine: {database_home}/.wine\n" in out and
          "No home folder" not in out, out[:1000] + listed.stderr.decode(errors="replace"))

    # --help, the players' list of places (docs/places.md) and the manual page list the same
    # places.
    source = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    help_text = subprocess.run([PROGRAM, "--help"], capture_output=True).stdout.decode()
    places = [line.strip() for line in help_text.split("\n") if line.startswith("    ~/")]
    with open(f"{source}/docs/places.md") as page:
        page_text = page.read()
    with open(f"{source}/docs/quillbax_ptch.1.in") as manual:
        manual_text = manual.read().replace("\\-", "-")
    missing = [p for p in places if f"`{p}`" not in page_text or f'"{p}"' not in manual_text]
    check("--help, docs/places.md and the manual page list the same places",
          len(places) > 30 and not missing, f"  missing: {missing}")
    # And each place listed is one a case above finds the game in: a place listed but not
    # searched fails its case; one searched but without a case, or a case for a place not
    # listed, fails here.
    covered = {covers for _, covers, _, _ in CASES}
    check("each place --help lists has a case, and each case's place is listed",
          set(places) == covered,
          f"  without a case: {sorted(set(places) - covered)}\n"
          f"  not listed: {sorted(covered - set(places))}")

    shutil.rmtree(os.path.join(WORK, "homes"), ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
