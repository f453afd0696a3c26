#!/usr/bin/env python3
"""Usage: page_commands.py PROGRAM WORK_DIR PAGE...

Every command line a page quotes for the Linux program (`./quillbax_ptch …` or
`quillbax_ptch …`, inline or in a shell block) is one its command line takes, and runs as shown:
each option is one `--help` lists, with the value it asks for; run by bash in a player's home,
from the folder the page's `cd` names (~/Downloads where it names none), where the program was
downloaded and which is not on PATH (so a bare `quillbax_ptch --list` is not found), with each
prefix the command names holding the game, it ends with status 0. DIR, ПАПКА, КАТАЛОГ and '…'
stand for a prefix the player names; `~` is the home.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

PROGRAM, WORK, PAGES = os.path.realpath(sys.argv[1]), sys.argv[2], sys.argv[3:]
HERE = os.path.dirname(os.path.realpath(__file__))
PLACEHOLDERS = ("DIR", "ПАПКА", "КАТАЛОГ", "'…'")
COMMAND = re.compile(r"^(\./)?quillbax_ptch(\s|$)")


def quoted_commands(page):
    """(folder the page's `cd` named or None, command line) for each command the page quotes."""
    text = open(page, encoding="utf-8").read()
    commands, folder = [], None
    for block in re.findall(r"^```sh\n(.*?)^```", text, re.S | re.M):
        for line in block.splitlines():
            line = line.split("  #")[0].strip()
            if line.startswith("cd "):
                folder = line[3:]
            elif COMMAND.match(line):
                commands.append((folder, line))
    for span in re.findall(r"`([^`\n]+)`", text):
        if COMMAND.match(span) and span != "quillbax_ptch":  # the bare name is the file's
            commands.append((folder, span))
    return commands


def help_options():
    """Each option `--help` lists, and whether it takes a value."""
    help_text = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True,
                               env={**os.environ, "LC_ALL": "C.UTF-8"}).stdout
    return {m.group(1): bool(m.group(2))
            for m in re.finditer(r"^  (--[a-z-]+)( [A-Z]+)?  ", help_text, re.M)}


def make_prefix(folder):
    subprocess.run(["bash", "-c", f'. "{HERE}/stand_in_prefix.sh" && '
                    'make_stand_in_prefix "$1" registered', "-", folder], check=True)


def main():
    options = help_options()
    failed = checked = 0
    if len(options) < 5:
        print(f"page-commands: --help lists too few options: {options}")
        return 1
    home = os.path.join(WORK, "home", "player")
    for page in PAGES:
        commands = quoted_commands(page)
        if not commands:
            print(f"page-commands: {page} quotes no command line")
            failed += 1
        for folder, line in commands:
            checked += 1
            shown = line
            for placeholder in PLACEHOLDERS:
                line = line.replace(placeholder, "~/Games/named")
            words = shlex.split(line)
            problems = []
            i = 1
            while i < len(words):
                word = words[i]
                name = word.split("=")[0]
                if name not in options:
                    problems.append(f"{word} is no option --help lists")
                elif options[name] and "=" not in word:
                    i += 1
                    if i == len(words):
                        problems.append(f"{word} wants a value")
                i += 1
            # A player's home: the program where the page's `cd` took the player (not on PATH),
            # a prefix holding the game at every folder named, or at ~/.wine where
            # the command names none (so that a bare run finds exactly one copy).
            shutil.rmtree(os.path.join(WORK, "home"), ignore_errors=True)
            named = [w.replace("~", home, 1) for w in words if w.startswith("~")]
            for prefix in named or [os.path.join(home, ".wine")]:
                make_prefix(prefix)
            downloads = os.path.join(home, (folder or "~/Downloads").replace("~/", "", 1))
            os.makedirs(downloads, exist_ok=True)
            shutil.copy(PROGRAM, os.path.join(downloads, "quillbax_ptch"))
            environment = {k: v for k, v in os.environ.items()
                           if k not in ("WINEPREFIX", "DISPLAY", "WAYLAND_DISPLAY",
                                        "XDG_DATA_HOME", "XDG_CONFIG_HOME", "LANGUAGE")}
            environment.update(HOME=home, PATH="/usr/bin:/bin", LC_ALL="C.UTF-8")
            run = subprocess.run(["bash", "-c", line], cwd=downloads, env=environment,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=60)
            if run.returncode != 0:
                problems.append(f"ran from {folder or '~/Downloads'} with status "
                                f"{run.returncode}:\n{run.stdout}{run.stderr}")
            if problems:
                failed += 1
                print(f"FAIL {page}: {shown}")
                for problem in problems:
                    print(f"  {problem}")
            else:
                print(f"ok   {page}: {shown}")
    print(f"{checked} command lines checked, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
