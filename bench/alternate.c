/* Times two programs run by run in turn, so that both meet the same moments of a noisy
 * machine: a drift that lands on one command's whole batch (as when a timer runs all the runs of
 * one, then all of the other) falls on both alike here.
 * Usage: alternate RUNS PROGRAM_A PROGRAM_B   (each run without arguments, its output to
 * /dev/null, after 20 warm-up runs each)
 * Prints: the median milliseconds of A, of B, and the median over the pairs of B's time over
 * A's. Exits 1 when a run fails to start or ends other than with status 0. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int Compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double Median(double* values, int n) {
  qsort(values, (size_t)n, sizeof *values, Compare);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/* One run of `program`: its wall time in milliseconds, or -1 when it failed. */
static double Run(const char* program, const posix_spawn_file_actions_t* quiet) {
  char* argv[] = {(char*)program, NULL};
  pid_t pid;
  int status;
  const double start = Now();
  if (posix_spawn(&pid, program, quiet, NULL, argv, environ) != 0) return -1;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Now() - start;
}

int main(int argc, char** argv) {
  if (argc != 4 || atoi(argv[1]) < 1) {
    fputs("usage: alternate RUNS PROGRAM_A PROGRAM_B\n", stderr);
    return 2;
  }
  const int runs = atoi(argv[1]);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  double* a = malloc(sizeof(double) * (size_t)runs);
  double* b = malloc(sizeof(double) * (size_t)runs);
  double* ratio = malloc(sizeof(double) * (size_t)runs);
  if (!a || !b || !ratio) return 1;
  for (int i = 0; i < 20; ++i) {
    if (Run(argv[2], &quiet) < 0 || Run(argv[3], &quiet) < 0) {
      fprintf(stderr, "alternate: a run of %s or %s failed\n", argv[2], argv[3]);
      return 1;
    }
  }
  for (int i = 0; i < runs; ++i) {
    /* Which goes first changes each time, so that neither always follows the other. */
    const int b_first = i % 2;
    const double first = Run(argv[b_first ? 3 : 2], &quiet);
    const double second = Run(argv[b_first ? 2 : 3], &quiet);
    if (first < 0 || second < 0) {
      fprintf(stderr, "alternate: a run of %s or %s failed\n", argv[2], argv[3]);
      return 1;
    }
    a[i] = b_first ? second : first;
    b[i] = b_first ? first : second;
    ratio[i] = b[i] / a[i];
  }
  const double ratio_median = Median(ratio, runs);
  printf("%.4f %.4f %.4f\n", Median(a, runs), Median(b, runs), ratio_median);
  return 0;
}
