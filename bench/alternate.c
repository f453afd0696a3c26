/* Times two programs run by run in turn, so that both meet the same moments of a noisy
 * machine: a drift that lands on one command's whole batch (as when a timer runs all the runs of
 * one, then all of the other) falls on both alike here.
 * Usage: alternate RUNS PROGRAM_A PROGRAM_B
 *        alternate RUNS PROGRAM_A [ARG...] -- PROGRAM_B [ARG...]
 * (each run with its output to /dev/null, after 20 warm-up runs each)
 * Prints: the median milliseconds of A, of B, and the median over the pairs of B's time over
 * A's; then the same for the processor time each took (user and system, from wait4), which
 * leaves out what a run waits for: a processor on a busy machine, the disk's flush. Exits 1
 * when a run fails to start or ends other than with status 0. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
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

/* One run of `argv` (ended by NULL): its wall time in milliseconds, or -1 when it failed; its
 * processor time in `cpu`. */
static double Run(char** argv, const posix_spawn_file_actions_t* quiet, double* cpu) {
  pid_t pid;
  int status;
  struct rusage usage;
  const double start = Now();
  if (posix_spawn(&pid, argv[0], quiet, NULL, argv, environ) != 0) return -1;
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  const double wall = Now() - start;
  *cpu = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  return wall;
}

int main(int argc, char** argv) {
  /* The two commands: argv[2..] split at "--", or one program each without arguments. */
  char** command[2] = {argv + 2, NULL};
  int split = 0;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) split = i;
  }
  char* pair[2][2] = {{NULL, NULL}, {NULL, NULL}};
  if (split > 2 && split + 1 < argc) {
    argv[split] = NULL;
    command[1] = argv + split + 1;
  } else if (argc == 4) {
    pair[0][0] = argv[2];
    pair[1][0] = argv[3];
    command[0] = pair[0];
    command[1] = pair[1];
  }
  if (argc < 4 || atoi(argv[1]) < 1 || command[1] == NULL) {
    fputs("usage: alternate RUNS PROGRAM_A PROGRAM_B\n"
          "       alternate RUNS PROGRAM_A [ARG...] -- PROGRAM_B [ARG...]\n",
          stderr);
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
  double* a_cpu = malloc(sizeof(double) * (size_t)runs);
  double* b_cpu = malloc(sizeof(double) * (size_t)runs);
  double* cpu_ratio = malloc(sizeof(double) * (size_t)runs);
  if (!a || !b || !ratio || !a_cpu || !b_cpu || !cpu_ratio) return 1;
  double cpu[2];
  for (int i = 0; i < 20; ++i) {
    if (Run(command[0], &quiet, &cpu[0]) < 0 || Run(command[1], &quiet, &cpu[1]) < 0) {
      fprintf(stderr, "alternate: a run of %s or %s failed\n", command[0][0], command[1][0]);
      return 1;
    }
  }
  for (int i = 0; i < runs; ++i) {
    /* Which goes first changes each time, so that neither always follows the other. */
    const int b_first = i % 2;
    const double first = Run(command[b_first], &quiet, &cpu[b_first]);
    const double second = Run(command[!b_first], &quiet, &cpu[!b_first]);
    if (first < 0 || second < 0) {
      fprintf(stderr, "alternate: a run of %s or %s failed\n", command[0][0], command[1][0]);
      return 1;
    }
    a[i] = b_first ? second : first;
    b[i] = b_first ? first : second;
    ratio[i] = b[i] / a[i];
    a_cpu[i] = cpu[0];
    b_cpu[i] = cpu[1];
    cpu_ratio[i] = cpu[0] > 0 ? cpu[1] / cpu[0] : 1;
  }
  const double ratio_median = Median(ratio, runs);
  const double cpu_ratio_median = Median(cpu_ratio, runs);
  printf("%.4f %.4f %.4f %.4f %.4f %.4f\n", Median(a, runs), Median(b, runs), ratio_median,
         Median(a_cpu, runs), Median(b_cpu, runs), cpu_ratio_median);
  return 0;
}
