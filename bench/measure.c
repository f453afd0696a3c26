/* Runs a program once, in a session of its own (no controlling terminal), its input from and
 * output to /dev/null, and prints its wall time in milliseconds, the most memory it held
 * resident in KiB, its exit status (128 + the signal that ended it), and the processor time it
 * took in milliseconds (user and system; on a busy machine the wall time also holds the waits
 * for a processor).
 * Usage: measure PROGRAM [ARG...]
 * Link it statically: the child's resident memory counts the parent's until it runs the
 * program (the kernel keeps the larger), so the parent must be small, as a Python or a
 * dynamic program is not. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: measure PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  for (int fd = 0; fd < 3; ++fd) {
    posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", O_RDWR, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid;
  if (posix_spawn(&pid, argv[1], &quiet, &attributes, argv + 1, environ) != 0) {
    perror(argv[1]);
    return 1;
  }
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) {
    perror("wait4");
    return 1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double ms = (double)(end.tv_sec - start.tv_sec) * 1e3 +
                    (double)(end.tv_nsec - start.tv_nsec) / 1e6;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const double cpu_ms = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                        (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  printf("%.3f %ld %d %.3f\n", ms, usage.ru_maxrss, code, cpu_ms);
  return 0;
}
