#!/usr/bin/env python3
"""Usage: terminal_run.py MODE PROGRAM [ARGUMENT...]

Runs PROGRAM, in a session of its own with a pseudo-terminal as its controlling terminal, as it
runs for a person at a terminal or in a script, and prints what happened:

  waited for Enter | did not wait for Enter
  status N
  == terminal
  what appeared on the terminal, with the Enter pressed shown as an empty line
  == file
  what the program wrote to the file (in the modes that give it one)

"Waited for Enter" means the program was seen asleep reading its standard input, the terminal,
and not ended; Enter is pressed then, and nothing before. Instead of "status N": "still running
after Enter" or "neither ended nor read" when the program had not done so within ten seconds
(it is then killed).

MODE:
  terminal        standard input, output and error all the terminal.
  stdout-to-file  standard input and error the terminal, standard output a file (as with
                  `quillbax_ptch > log`).
  stderr-to-file  the same with standard error a file.
  closed-stdout   standard output a pipe nobody reads any more, standard error a file, standard
                  input /dev/null.
"""
import errno
import os
import platform
import pty
import select
import sys
import tempfile
import time

TIMEOUT = 10.0

# The number of read(2) in /proc/PID/syscall, which names the call a sleeping process is in.
READ_SYSCALL = {"x86_64": 0, "aarch64": 63, "i686": 3, "i386": 3}[platform.machine()]


def drain(terminal, seconds):
    """What the terminal shows within `seconds`, or until the program's side is closed."""
    seen = b""
    end = time.monotonic() + seconds
    while True:
        ready, _, _ = select.select([terminal], [], [], max(0.0, end - time.monotonic()))
        if not ready:
            return seen
        try:
            chunk = os.read(terminal, 4096)
        except OSError as error:  # EIO: every process holding the terminal has ended
            if error.errno != errno.EIO:
                raise
            return seen
        if not chunk:
            return seen
        seen += chunk


def reading_standard_input(pid):
    """Whether the process sleeps in read() on file descriptor 0."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    # "running" while it runs; otherwise the call's number and its arguments.
    return len(fields) > 1 and fields[0] == str(READ_SYSCALL) and int(fields[1], 16) == 0


def ended(pid):
    done, status = os.waitpid(pid, os.WNOHANG)
    return os.waitstatus_to_exitcode(status) if done else None


def watch(pid, terminal, until_reading):
    """Reads the terminal until the program ends or, with `until_reading`, sleeps reading its
    standard input, for at most ten seconds. Returns (its status or None, what the terminal
    showed meanwhile)."""
    seen = b""
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        seen += drain(terminal, 0.02)
        status = ended(pid)
        if status is not None:
            return status, seen
        if until_reading and reading_standard_input(pid):
            return None, seen
    return None, seen


def main():
    mode, program = sys.argv[1], sys.argv[2]
    out = tempfile.TemporaryFile()
    closed = os.pipe() if mode == "closed-stdout" else None
    pid, terminal = pty.fork()
    if pid == 0:
        if mode == "stdout-to-file":
            os.dup2(out.fileno(), 1)
        elif mode == "stderr-to-file":
            os.dup2(out.fileno(), 2)
        elif mode == "closed-stdout":
            os.close(closed[0])
            os.dup2(closed[1], 1)
            os.dup2(out.fileno(), 2)
            os.dup2(os.open(os.devnull, os.O_RDONLY), 0)
        os.execv(program, sys.argv[2:])
    if closed:
        os.close(closed[0])
        os.close(closed[1])

    report = []
    status, shown = watch(pid, terminal, until_reading=True)
    if status is None and reading_standard_input(pid):
        report.append("waited for Enter")
        os.write(terminal, b"\n")
        status, more = watch(pid, terminal, until_reading=False)
        shown += more
        if status is None:
            report.append("still running after Enter")
    else:
        report.append("did not wait for Enter")
        if status is None:
            report.append("neither ended nor read")
    if status is None:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    else:
        report.append("status %d" % status)
        shown += drain(terminal, TIMEOUT)  # to the end: the terminal closes as it ends
    report.append("== terminal")
    sys.stdout.write("\n".join(report) + "\n")
    sys.stdout.write(shown.decode("utf-8", "replace").replace("\r\n", "\n"))
    if mode != "terminal":
        out.seek(0)
        sys.stdout.write("== file\n" + out.read().decode("utf-8", "replace"))


if __name__ == "__main__":
    main()
