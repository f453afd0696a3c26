#!/usr/bin/env python3
"""Usage: terminal_run.py MODE PROGRAM

Runs PROGRAM as it runs for a person at a terminal, or in a script, and prints what happened:
"status N" (its exit status), or "blocked" when it had not ended ten seconds after its message.

MODE:
  terminal        standard input, output and error all a terminal; the message appears, the
                  program is seen still waiting, then Enter is pressed. Prints "waited" first
                  when it was still waiting.
  stdout-to-file  standard input and error a terminal, standard output a file (as with
                  `quillbax_ptch > log`); nobody presses anything. Prints the file after.
  stderr-to-file  the same with standard error a file.
  closed-stdout   standard output a pipe nobody reads any more; prints standard error after.
"""
import os
import pty
import select
import sys
import tempfile
import time


def read_until(fd, needle, seconds):
    seen = b""
    end = time.monotonic() + seconds
    while needle not in seen and time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    return seen


def wait(pid, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return os.waitstatus_to_exitcode(status)
        time.sleep(0.02)
    return None


def main():
    mode, program = sys.argv[1], sys.argv[2]
    out = tempfile.TemporaryFile()
    closed = None
    if mode == "closed-stdout":
        closed = os.pipe()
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
            devnull = os.open(os.devnull, os.O_RDONLY)
            os.dup2(devnull, 0)
        os.execv(program, [program])
    if closed:
        os.close(closed[0])
        os.close(closed[1])
    if mode == "terminal":
        read_until(terminal, b"[ OK ]", 10)
        # It shows its message and then waits for Enter: still there a moment later.
        if wait(pid, 0.5) is None:
            print("waited")
        os.write(terminal, b"\n")
    else:
        read_until(terminal, b"\0", 0.2)  # whatever it printed on the terminal, unanswered
    status = wait(pid, 10)
    if status is None:
        print("blocked")
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    else:
        print("status %d" % status)
    if mode != "terminal":
        out.seek(0)
        sys.stdout.write(out.read().decode("utf-8", "replace"))


if __name__ == "__main__":
    main()
