#!/usr/bin/python3
"""Usage: write_faults.py PROGRAM WORK_DIR

The Linux program patching a stand-in game while things go wrong around the write, each fault
made real by the kernel or by strace's fault injection on the program's own system calls: a
signal a person sends (Ctrl-C, kill, a closed terminal) at each write and at the flush; each
job-control stop (Ctrl-Z, a background process's use of its terminal) there too; EIO and
ENOSPC at the read of the check bytes, at each write, at the flush and at the close; a file-size
limit below the game file's end; an I/O error reading system.reg; two runs started together; a
lease held by another process; the answers written into a full disk; a Wayland socket that takes
no connection. After each, the game file is judged byte by byte: its length, every byte outside
the nine ranges unchanged, each range either the payload or its original bytes, and never a mix
reported as success.
"""
import errno
import fcntl
import os
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

PROGRAM = os.path.realpath(sys.argv[1])
WORK = os.path.realpath(sys.argv[2])
OFFSETS = [1206509 + 24 * i for i in range(9)]
PAYLOAD = b":/QUILL/M"
GAME_SIZE = 1484800
# Linux's fcntl numbers, which Python's fcntl module does not name.
F_SETLEASE = 1024
F_RDLCK = 0

passed = failed = 0
# The program's own texts in English, whatever the caller's locale.
os.environ.update(LANG="C.UTF-8")
for variable in ("LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE", "WINEPREFIX"):
    os.environ.pop(variable, None)


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok: {name}")
    else:
        failed += 1
        print(f"FAILED: {name}")
        if detail:
            print("  " + detail.replace("\n", "\n  "))


# A filler that differs from byte to byte, so that a write a byte off shows.
ORIGINAL = b"MZ" + bytes((i * 7 + 3) % 256 for i in range(2, GAME_SIZE))
PREFIX = os.path.join(WORK, "prefix")
GAME = os.path.join(PREFIX, "drive_c", "Games", "Quillbax", "quillbax.exe")
HIVE = os.path.join(PREFIX, "system.reg")


def make_prefix():
    shutil.rmtree(PREFIX, ignore_errors=True)
    os.makedirs(os.path.dirname(GAME))
    os.makedirs(os.path.join(PREFIX, "dosdevices"))
    os.symlink("../drive_c", os.path.join(PREFIX, "dosdevices", "c:"))
    with open(HIVE, "w") as hive:
        hive.write("WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n"
                   "#arch=win64\n\n"
                   "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\"
                   "quillbax.exe] 1797319837\n"
                   '@="C:\\\\Games\\\\Quillbax\\\\quillbax.exe"\n\n')
    fresh_game()


def fresh_game():
    with open(GAME, "wb") as game:
        game.write(ORIGINAL)


def ranges_written():
    """Each range's state: 'payload', 'original' or 'mixed'; and whether the file is otherwise
    as it was (its length and every byte outside the ranges)."""
    with open(GAME, "rb") as game:
        now = game.read()
    states = []
    for offset in OFFSETS:
        part = now[offset:offset + 9]
        states.append("payload" if part == PAYLOAD else
                      "original" if part == ORIGINAL[offset:offset + 9] else "mixed")
    outside = len(now) == len(ORIGINAL)
    if outside:
        start = 0
        for offset in OFFSETS:
            outside = outside and now[start:offset] == ORIGINAL[start:offset]
            start = offset + 9
        outside = outside and now[start:] == ORIGINAL[start:]
    return states, outside


def no_core_dump():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def run(arguments=(), strace=None, stdout=subprocess.PIPE, preexec_fn=no_core_dump):
    command = [PROGRAM, "--prefix", PREFIX, "--non-interactive", *arguments]
    if strace:
        # -P: only the system calls on that path are traced, counted and changed.
        command = ["strace", "-f", "-qq", "-o", "/dev/null", *strace, *command]
    result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, cwd=WORK, preexec_fn=preexec_fn, timeout=60)
    return result.returncode, result.stderr.decode(errors="replace")


def judge(name, status, stderr, expect_status, expect_ranges, reason=None):
    """expect_ranges: a list of nine range states, or None where the ranges may be anything but
    a mix told as success."""
    states, outside = ranges_written()
    problems = []
    if status != expect_status:
        problems.append(f"exit status {status}, expected {expect_status}")
    if not outside:
        problems.append("bytes outside the nine ranges changed, or the length")
    if expect_ranges is not None and states != expect_ranges:
        problems.append(f"ranges {states}, expected {expect_ranges}")
    if status == 0 and states != ["payload"] * 9:
        problems.append(f"success told for ranges {states}")
    if reason is not None and reason not in stderr:
        problems.append(f"standard error lacks {reason!r}")
    check(name, not problems, "; ".join(problems) + "\n" + stderr.strip())


ALL = ["payload"] * 9
NONE = ["original"] * 9


def signals_never_cut_the_write():
    # A signal that ends the program, arriving at any write or at the flush, waits until the
    # file is whole on disk and closed; then it acts as it would have (the status says so).
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        name = signal.Signals(number).name
        for at, syscall, when in ([(f"write {k}", "pwrite64", k) for k in range(1, 10)] +
                                  [("the flush", "fsync", 1)]):
            fresh_game()
            status, stderr = run(strace=["-P", GAME, "-e",
                                         f"inject={syscall}:signal={name}:when={when}"])
            judge(f"{name} at {at}: the file patched whole, then the signal acts",
                  status, stderr, -number, ALL)


def game_held_open(pid):
    try:
        return any(os.readlink(f"/proc/{pid}/fd/{fd}") == GAME
                   for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False


def stops_wait_for_the_close():
    # A job-control stop (Ctrl-Z, or a background process reading or writing its terminal)
    # arriving at any write or at the flush waits too: the process stops only once the file is
    # whole on disk and closed (its lease given back), and goes on as normal on SIGCONT. The
    # stop is told by strace's own log ("stopped by"), as waitpid does not tell a parent of a
    # traced child's stop; strace -D keeps the program this process's own child. A process group
    # of its own in this session, not orphaned, where the kernel lets a stop signal stop it.
    log = os.path.join(WORK, "strace.log")
    for number in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):
        name = signal.Signals(number).name
        for at, syscall, when in ([(f"write {k}", "pwrite64", k) for k in range(1, 10)] +
                                  [("the flush", "fsync", 1)]):
            fresh_game()
            case = f"{name} at {at}"
            open(log, "w").close()
            command = ["strace", "-D", "-f", "-o", log, "-P", GAME, "-e",
                       f"inject={syscall}:signal={name}:when={when}",
                       PROGRAM, "--prefix", PREFIX, "--non-interactive"]
            with tempfile.TemporaryFile() as stderr_file:
                program = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=stderr_file,
                                           cwd=WORK, preexec_fn=no_core_dump, process_group=0)
                stopped = False
                deadline = time.monotonic() + 60
                while not stopped and program.poll() is None and time.monotonic() < deadline:
                    with open(log) as lines:
                        stopped = f"--- stopped by {name} ---" in lines.read()
                    if not stopped:
                        time.sleep(0.01)
                if stopped:
                    # An open without O_NONBLOCK would wait for the stopped program's lease to
                    # break, up to the kernel's lease-break time (45 s), as Wine's would.
                    try:
                        os.close(os.open(GAME, os.O_RDONLY | os.O_NONBLOCK))
                        leased = False
                        states, outside = ranges_written()
                    except BlockingIOError:
                        leased, states, outside = True, None, None
                    held = game_held_open(program.pid)
                    os.kill(program.pid, signal.SIGCONT)
                try:
                    program.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    os.killpg(program.pid, signal.SIGKILL)
                    program.wait()
                stderr_file.seek(0)
                stderr = stderr_file.read().decode(errors="replace")
            if not stopped:
                check(f"{case}: the process stops", False,
                      f"it never stopped; status {program.returncode}\n{stderr.strip()}")
                continue
            check(f"{case}: stopped only with the file patched whole and closed",
                  not leased and not held and states == ALL and outside,
                  f"while stopped: the game file open: {held}, under its lease: {leased}, "
                  f"ranges {states}, bytes outside them kept: {outside}")
            judge(f"{case}: on SIGCONT the run goes on and tells success", program.returncode,
                  stderr, 0, ALL)


def system_errors_are_write_failures():
    cases = []
    for error in ("EIO", "ENOSPC"):
        for k in range(1, 10):
            cases.append((f"{error} at write {k}", f"inject=pwrite64:error={error}:when={k}", 3,
                          ["payload"] * (k - 1) + ["original"] * (10 - k),
                          os.strerror(getattr(errno, error))))
        cases.append((f"{error} at the flush", f"inject=fsync:error={error}", 3, ALL,
                      os.strerror(getattr(errno, error))))
    cases.append(("EIO at the close", "inject=close:error=EIO:when=1", 3, ALL,
                  "Input/output error"))
    # A read error on the check bytes says nothing of the game's version: a read failure,
    # nothing written.
    cases.append(("EIO at the read of the check bytes", "inject=pread64:error=EIO", 3, NONE,
                  "Input/output error"))
    for name, inject, status, ranges, reason in cases:
        fresh_game()
        got, stderr = run(strace=["-P", GAME, "-e", inject])
        judge(name, got, stderr, status, ranges, reason)
    fresh_game()
    got, stderr = run(strace=["-P", GAME, "-e", "inject=pread64:error=EIO"])
    check("a read error is not called another version", "не поддерживается" not in stderr and
          "Не удалось прочитать файл игры" in stderr, stderr)


def file_size_limit_is_a_write_failure():
    # RLIMIT_FSIZE within the first range: the kernel writes part of it, then refuses. Without
    # SIGXFSZ ignored, the program would end by that signal without a word.
    for limit, ranges in ((OFFSETS[0] + 4, None), (OFFSETS[0], NONE), (OFFSETS[4] + 9, None)):
        fresh_game()
        status, stderr = run(
            preexec_fn=lambda: (no_core_dump(),
                                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))))
        judge(f"file-size limit of {limit} bytes: a write failure told", status, stderr, 3,
              ranges, "File too large")


def hive_read_error_keeps_the_system_words():
    fresh_game()
    status, stderr = run(strace=["-P", HIVE, "-e", "inject=read:error=EIO"])
    judge("EIO reading system.reg: not installed, the system's words", status, stderr, 1, NONE,
          "system.reg: Input/output error")


def two_runs_at_once_one_patches():
    # Two runs started together on one prefix: one patches, the other finds it patched
    # already or in use; never both refused.
    pairs = 60
    patched = both_refused = 0
    dishonest = []
    for _ in range(pairs):
        fresh_game()
        runs = [subprocess.Popen([PROGRAM, "--prefix", PREFIX, "--non-interactive"],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, cwd=WORK) for _ in range(2)]
        results = [(r.wait(timeout=60), r.stderr.read().decode(errors="replace")) for r in runs]
        for r in runs:
            r.stderr.close()
        states, outside = ranges_written()
        statuses = sorted(status for status, _ in results)
        if statuses[0] == 0 and states == ALL and outside:
            patched += 1
        elif statuses == [1, 1]:
            both_refused += 1
        for status, stderr in results:
            if status not in (0, 1) or (status == 1 and "in use" not in stderr):
                dishonest.append((status, stderr.strip()))
    print(f"  two runs at once: {patched} of {pairs} pairs patched, {both_refused} both refused")
    check(f"two runs at once: every one of {pairs} pairs patched the game",
          patched == pairs, f"{pairs - patched} pairs did not ({both_refused} both refused)")
    check("two runs at once: each run patched or said in use", not dishonest, str(dishonest[:3]))


def lease_held_elsewhere_is_in_use():
    fresh_game()
    ready_read, ready_write = os.pipe()
    holder = os.fork()
    if holder == 0:
        # Another program reading the game file under a read lease. The kernel sends it SIGIO
        # when someone opens the file for writing; ignored, its lease stands until the kernel's
        # lease-break time (45 s), longer than a run tries.
        signal.signal(signal.SIGIO, signal.SIG_IGN)
        fd = os.open(GAME, os.O_RDONLY)
        fcntl.fcntl(fd, F_SETLEASE, F_RDLCK)
        os.write(ready_write, b"x")
        time.sleep(30)
        os._exit(0)
    os.read(ready_read, 1)
    try:
        started = time.monotonic()
        status, stderr = run()
        took = time.monotonic() - started
        judge("a lease held by another process: in use, nothing written", status, stderr, 1,
              NONE, "in use by another process")
        check("a lease held elsewhere is not reported as a system error",
              "Resource temporarily unavailable" not in stderr, stderr)
        # Bounded well below the lease-break time, not timed: a busy machine may take a second
        # to start the run alone.
        check("a file in use is given up long before its lease would break (45 s)", took < 15.0,
              f"{took:.2f} s")
        listed = subprocess.run([PROGRAM, "--list"], capture_output=True,
                                stdin=subprocess.DEVNULL, env={**os.environ, "WINEPREFIX": PREFIX})
        out = listed.stdout.decode(errors="replace")
        check("--list calls a lease held elsewhere in use", "in use by another process" in out and
              "Resource temporarily unavailable" not in out, out)
    finally:
        os.kill(holder, signal.SIGKILL)
        os.waitpid(holder, 0)
    status, stderr = run()
    judge("with the lease given back, the game is patched", status, stderr, 0, ALL)


def answers_into_a_full_disk_fail():
    fresh_game()
    for arguments in (["--help"], ["--version"], ["--list"]):
        with open("/dev/full", "w") as full:
            result = subprocess.run([PROGRAM, *arguments], stdout=full, stderr=subprocess.PIPE,
                                    stdin=subprocess.DEVNULL)
        check(f"{' '.join(arguments)} into a full disk: status 1 and why",
              result.returncode == 1 and b"No space left on device" in result.stderr,
              f"status {result.returncode}: {result.stderr.decode(errors='replace')}")
    # The message of a patch: the exit status still tells what happened to the game file.
    with open("/dev/full", "w") as full:
        status, stderr = run(stdout=full)
    judge("a patch whose message cannot be written: patched, status 0, said on standard error",
          status, stderr, 0, ALL, "No space left on device")


def wayland_socket_that_takes_nothing_does_not_block():
    # A compositor that has stopped taking connections: its listening socket's backlog full.
    runtime = os.path.join(WORK, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    path = os.path.join(runtime, "wayland-stuck")
    if os.path.exists(path):
        os.unlink(path)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(0)
    waiting = []
    try:
        while True:
            client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            client.setblocking(False)
            try:
                client.connect(path)
            except BlockingIOError:
                client.close()
                break
            waiting.append(client)
        fresh_game()
        environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        environment.update(WAYLAND_DISPLAY="wayland-stuck", XDG_RUNTIME_DIR=runtime)
        try:
            # No terminal: started as from the desktop, so the display is looked for.
            result = subprocess.run([PROGRAM, "--prefix", PREFIX], stdin=subprocess.DEVNULL,
                                    capture_output=True, env=environment, start_new_session=True,
                                    timeout=20)
            check("a Wayland socket that takes no connection: the run goes on without it",
                  result.returncode == 0, result.stderr.decode(errors="replace"))
        except subprocess.TimeoutExpired:
            check("a Wayland socket that takes no connection: the run goes on without it",
                  False, "the program hung")
    finally:
        for client in waiting:
            client.close()
        listener.close()


def main():
    if shutil.which("strace") is None:
        print("write_faults: strace is missing (tools/install-deps installs it)")
        return 1
    os.makedirs(WORK, exist_ok=True)
    make_prefix()
    signals_never_cut_the_write()
    stops_wait_for_the_close()
    system_errors_are_write_failures()
    file_size_limit_is_a_write_failure()
    hive_read_error_keeps_the_system_words()
    two_runs_at_once_one_patches()
    lease_held_elsewhere_is_in_use()
    answers_into_a_full_disk_fail()
    wayland_socket_that_takes_nothing_does_not_block()
    shutil.rmtree(WORK, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
