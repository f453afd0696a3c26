"""The settings files of the launchers players use, as each launcher writes them: with the
writer it uses (PyYAML's safe_dump for Lutris and Bottles, Python's json for Faugus and
Minigalaxy, JSON.stringify's layout for Heroic, the vdf module for Steam), so that escapes,
wrapping and quoting are the writer's, not the shape a test expects."""
import json

import vdf
import yaml


def lutris_game(prefix):
    # As Lutris writes a game's file: yaml.safe_dump(config, default_flow_style=False).
    return yaml.safe_dump({"game": {"exe": "C:\\Games\\Quillbax\\quillbax.exe", "prefix": prefix},
                           "system": {}, "wine": {"version": "lutris-GE-Proton8-26-x86_64"}},
                          default_flow_style=False)


def heroic_game(prefix):
    # Heroic writes JSON.stringify(settings, null, 2): text as it stands, Cyrillic unescaped.
    return json.dumps({"quillbax": {"autoInstallDxvk": True, "winePrefix": prefix,
                                    "wineVersion": {"bin": "/usr/bin/wine", "name": "Wine",
                                                    "type": "wine"}},
                       "version": "v0", "explicit": True}, indent=2, ensure_ascii=False)


def heroic_settings(defaults):
    # Heroic's own settings: JSON.stringify({defaultSettings, version}, null, 2).
    return json.dumps({"defaultSettings": {"checkUpdatesInterval": 10, **defaults},
                       "version": "v0"}, indent=2, ensure_ascii=False)


def faugus_json(data):
    # As Faugus saves games.json and config.json: json.dump(data, indent=4, ensure_ascii=False).
    return json.dumps(data, indent=4, ensure_ascii=False)


def faugus_settings(default_prefix):
    return faugus_json({"auto-close-on-launch": "False", "default-prefix": default_prefix,
                        "default-runner": "Proton-CachyOS Latest", "language": "ru_RU"})


def minigalaxy_settings(install_dir):
    # Minigalaxy writes config.json as json.dumps(config, ensure_ascii=False): one line.
    return json.dumps({"locale": "ru_RU", "install_dir": install_dir, "keep_installers": False},
                      ensure_ascii=False)


def bottles_settings(custom_bottles_path):
    return yaml.safe_dump({"custom_bottles_path": custom_bottles_path, "notes": {}},
                          default_flow_style=False)


def libraryfolders(*paths, old_form=False):
    if old_form:  # before 2021: "1" "/path"
        return vdf.dumps({"LibraryFolders": {"TimeNextStatsReport": "1700000000",
                                             **{str(i + 1): p for i, p in enumerate(paths)}}},
                         pretty=True)
    return vdf.dumps({"libraryfolders": {str(i): {"path": p, "label": "", "contentid": "42",
                                                  "apps": {"228980": "12345"}}
                                         for i, p in enumerate(paths)}}, pretty=True)
