# Sourced by tests: make_stand_in_prefix DIR registered|unregistered lays out DIR as Wine lays
# out a prefix, with a stand-in game (an "MZ" file of the real program's length) at
# C:\Games\Quillbax\quillbax.exe, and a system.reg holding its App Paths registration or not.
# The game's host path is left in `stand_in_game`. (The unit tests lay out theirs with
# test/stand_in_prefix.h.)
make_stand_in_prefix() {
  local prefix=$1
  rm -rf "$prefix"
  mkdir -p "$prefix/dosdevices" "$prefix/drive_c/Games/Quillbax"
  ln -s ../drive_c "$prefix/dosdevices/c:"
  stand_in_game=$prefix/drive_c/Games/Quillbax/quillbax.exe
  head -c 1484800 /dev/zero | tr '\0' '\220' >"$stand_in_game"
  printf MZ | dd of="$stand_in_game" conv=notrunc status=none
  {
    printf 'WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n'
    if [ "$2" = registered ]; then
      printf '[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\quillbax.exe] 1797319837\n'
      printf '@="C:\\\\Games\\\\Quillbax\\\\quillbax.exe"\n\n'
    fi
  } >"$prefix/system.reg"
}
