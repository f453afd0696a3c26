#!/usr/bin/env python3
"""Usage: page_words.py SOURCE_DIR TRANSLATIONS_DIR

The words the players' pages (README.md in English, README.ru.md in Russian) quote from
elsewhere are those words:
- each menu name in docs/menu-names.md's table is on its page, in «» on the Russian one and in
  "" on the English one; where it was taken from a Debian package's .mo file and that package is
  in TRANSLATIONS_DIR (tools/install-deps downloads it there), the msgid is in the file and
  translates to the Russian name. A package that is not there is named, and its rows are not
  checked against it; names from a repository or marked not verified are named too.
- each reason the Linux program gives after a failure (linux_texts/texts.h) is findable in
  the table of failures of each page by its distinctive words, in that page's language.
"""
import gettext
import glob
import os
import re
import subprocess
import sys
import tempfile

SOURCE, TRANSLATIONS = sys.argv[1], sys.argv[2]
PAGES = {"english": "README.md", "russian": "README.ru.md"}

# The texts said after a failure, as the reason or a part of it (the system's errors and why
# Wine would open no file follow a path's reason).
REASONS = [
    "kUsageError", "kUnknownArgument", "kPrefixWithoutFolder", "kOnlyLeftBehind", "kSeveral", "kNotAPrefix",
    "kLeadsToNoPrefix", "kRelativeWinePrefix", "kNoHome", "kNoPrefixFound", "kNotFound",
    "kErrorNoEntry", "kErrorAccess", "kErrorNotPermitted", "kErrorReadOnly", "kErrorBusy",
    "kErrorNoSpace", "kErrorIo", "kErrorNotFolder", "kErrorNameTooLong", "kErrorTooManyLinks",
    "kNotRegisteredThere", "kNotARegistry", "kLinksInACircle", "kHiveTooLarge",
    "kPathNotUnicode", "kPathUnresolved", "kPathUnresolvedUnshown", "kRefusedNoPrefix",
    "kRefusedNoDrive", "kRefusedMissingDrive", "kRefusedNamesNoFile",
    "kRefusedInvalidCharacter", "kRefusedNotUnicode", "kRefusedAmbiguousCase", "kInUse",
    "kNotRegularFile", "kEndsEarly", "kNotTheRelease", "kEntryNamesNoFile", "kWroteNothing",
    "kChoiceCancelled",
]
FAILURES_TABLE = {"english": "| Message | Reason (Linux) |", "russian": "| Сообщение | Причина (Linux) |"}


def flat(text):
    """Markdown as a reader sees it, for searching: no escapes or code marks, one space for
    any run of white space (a line break included)."""
    return re.sub(r"\s+", " ", re.sub(r"\\([*_`\[\]()|\\])", r"\1", text).replace("`", ""))


def texts_h():
    """{name: (english, russian)} of every Text in linux_texts/texts.h."""
    source = open(os.path.join(SOURCE, "linux_texts", "texts.h"), encoding="utf-8").read()
    literal = r'"(?:[^"\\]|\\.)*"'
    found = {}
    for m in re.finditer(r"Text (k\w+) = \{((?:\s*%s\s*)+),((?:\s*%s\s*)+)\}" % (literal, literal),
                         source):
        found[m[1]] = tuple(
            "".join(bytes(s[1:-1], "utf-8").decode("unicode_escape").encode("latin-1")
                    .decode("utf-8") for s in re.findall(literal, part))
            for part in (m[2], m[3]))
    return found


def distinctive(text):
    """The words a player would search for: of the text's first line, the longest stretch
    between the values filled in, up to its first ": ", "; " or ". "."""
    best = ""
    for piece in text.split("\n")[0].split("{}"):
        piece = re.split(r": |; |\. ", piece.strip(" :;,.—\"«»"))[0].strip(" :;,.—\"«»")
        if len(piece) > len(best):
            best = piece
    return best


def failures_table(page, language):
    text = open(os.path.join(SOURCE, page), encoding="utf-8").read()
    start = text.find(FAILURES_TABLE[language])
    if start < 0:
        return None
    rows = []
    for line in text[start:].splitlines():
        if not line.startswith("|"):
            break
        rows.append(line)
    return flat("\n".join(rows))


def check_reasons():
    texts, failed = texts_h(), 0
    for language, page in PAGES.items():
        table = failures_table(page, language)
        if table is None:
            print(f"FAIL {page}: no table of failures ({FAILURES_TABLE[language]} …)")
            failed += 1
            continue
        for name in REASONS:
            if name not in texts:
                print(f"FAIL linux_texts/texts.h has no {name}")
                failed += 1
                continue
            words = distinctive(texts[name][0 if language == "english" else 1])
            if len(words) < 8 or words not in table:
                print(f"FAIL {page}: the table of failures lacks {name}'s words: {words!r}")
                failed += 1
    print(f"reasons: {len(REASONS)} in each language looked for, {failed} missing")
    return failed


def menu_rows():
    text = open(os.path.join(SOURCE, "docs", "menu-names.md"), encoding="utf-8").read()
    table = re.search(r"<!-- menu-names -->\n(.*?)<!-- /menu-names -->", text, re.S)
    rows = []
    for line in table[1].splitlines()[2:]:
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        rows.append(dict(zip(("russian", "english", "tool", "source", "msgid"), cells)))
    return rows


def catalog(package, mo_name, cache):
    """(version, catalog of its Russian mo_name) of the package's .deb in TRANSLATIONS, or None."""
    if package in cache:
        return cache[package]
    debs = sorted(glob.glob(os.path.join(TRANSLATIONS, f"{package}_*.deb")))
    result = None
    if debs:
        folder = tempfile.mkdtemp(prefix="page-words.")
        subprocess.run(["dpkg-deb", "-x", debs[-1], folder], check=True)
        version = subprocess.run(["dpkg-deb", "-f", debs[-1], "Version"], check=True,
                                 capture_output=True, text=True).stdout.strip()
        mo = glob.glob(os.path.join(folder, "usr/share/locale/ru/LC_MESSAGES", mo_name))
        result = (version, gettext.GNUTranslations(open(mo[0], "rb"))._catalog if mo else {})
        subprocess.run(["rm", "-rf", folder], check=True)
    cache[package] = result
    return result


def check_menu_names():
    pages = {language: flat(open(os.path.join(SOURCE, page), encoding="utf-8").read())
             for language, page in PAGES.items()}
    failed, checked, cache = 0, 0, {}
    rows = menu_rows()
    for row in rows:
        shown = f"{row['tool']}: «{row['russian']}» / \"{row['english']}\""
        for language, quoted in (("russian", f"«{row['russian']}»"),
                                 ("english", f"\"{row['english']}\"")):
            if row[language] != "—" and quoted not in pages[language]:
                print(f"FAIL {PAGES[language]} does not quote {quoted} ({row['tool']})")
                failed += 1
        deb = re.fullmatch(r"Debian `([^`]+)` (\S+), `([^`]+)`", row["source"])
        if not deb:
            print(f"note {shown}: not checked against a translation here ({row['source']})")
            continue
        package, version, mo_name = deb.groups()
        found = catalog(package, mo_name, cache)
        if found is None:
            print(f"note {shown}: {package} is not in {TRANSLATIONS} (tools/install-deps "
                  "downloads it); not checked")
            continue
        have, messages = found
        if have != version:
            print(f"note {shown}: {package} {have} here, the name was taken from {version}")
        msgid = re.fullmatch(r"`(?:\[([^\]]*)\] )?(.*)`", row["msgid"])
        key = f"{msgid[1]}\x04{msgid[2]}" if msgid[1] else msgid[2]
        strip = lambda words: words.replace("&", "").replace("_", "")
        if key not in messages:
            print(f"FAIL {shown}: {package}'s {mo_name} has no msgid {key!r}")
            failed += 1
        elif strip(messages[key]) != row["russian"] or strip(msgid[2]) != row["english"]:
            print(f"FAIL {shown}: {package}'s {mo_name} says {msgid[2]!r} → {messages[key]!r}")
            failed += 1
        else:
            checked += 1
            print(f"ok   {shown}: {package} {have}, {mo_name}")
    print(f"menu names: {len(rows)} listed, {checked} checked against their translation, "
          f"{failed} failed")
    return failed


def main():
    failed = check_reasons() + check_menu_names()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
