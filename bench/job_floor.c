/* The least C that does the whole job the way the Linux program must: finds the game's
 * registration in the prefix's system.reg ($WINEPREFIX, else ~/.wine; key names without regard
 * to case; the whole hive read, since a later section of the key overrides an earlier one, and
 * the last default value taken), takes that value ("..." with Wine's \\ and \" escapes), maps
 * the Windows path through dosdevices, opens the file, takes the write lease that tells whether
 * anything else holds it, checks its size and the two bytes "MZ", writes the nine ranges,
 * flushes, closes, and prints the message. The hive is read in pieces of 64 KiB, as the program
 * reads it, never held whole (a hive may be gigabytes); a line longer than a piece fails. No
 * case-insensitive path matching, no other value forms, no links, no conversion of the text:
 * what the benchmark's prefix does not need.
 * Usage: job_floor */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kKey[] =
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\quillbax.exe]";

static int fail(void) {
  fputs("Error\n\nИгра: The Quillbax Show (Квилл Шоу)\nНе установлена на вашем компьютере\n\n[ OK ]\n",
        stderr);
  return 1;
}

int main(void) {
  static const long offsets[9] = {1206509, 1206533, 1206557, 1206581, 1206605,
                                  1206629, 1206653, 1206677, 1206701};
  char prefix[4096], path[8400];
  const char* env = getenv("WINEPREFIX");
  if (env && *env) snprintf(prefix, sizeof prefix, "%s", env);
  else snprintf(prefix, sizeof prefix, "%s/.wine", getenv("HOME"));

  snprintf(path, sizeof path, "%s/system.reg", prefix);
  int reg = open(path, O_RDONLY);
  if (reg < 0) return fail();

  /* Whole lines only: what follows a piece's last line feed waits at the front for the next. */
  static char piece[1 << 16];
  char game[4096];
  size_t kept = 0, n = 0;
  int in_key = 0, found = 0;
  for (;;) {
    const ssize_t got = read(reg, piece + kept, sizeof piece - kept);
    if (got < 0) return fail();
    const char* end = piece + kept + got;
    const char* stop = got == 0 ? end : memrchr(piece, '\n', (size_t)(end - piece));
    if (!stop) {
      if (end == piece + sizeof piece) return fail();
      kept = (size_t)(end - piece);
      continue;
    }
    if (got > 0) ++stop;
    for (const char* line = piece; line < stop;) {
      if (*line == '[') {
        in_key = (size_t)(stop - line) >= sizeof kKey - 1 &&
                 strncasecmp(line, kKey, sizeof kKey - 1) == 0;
      } else if (in_key && stop - line > 3 && memcmp(line, "@=\"", 3) == 0) {
        /* Its default value; a later one replaces it. */
        n = 0;
        for (const char* c = line + 3;; ++c) {
          if (c == stop || *c == '\n' || n + 1 >= sizeof game) return fail();
          if (*c == '"') break;
          if (*c == '\\' && ++c == stop) return fail();
          game[n++] = *c == '\\' ? '/' : *c;
        }
        found = 1;
      }
      if (in_key) {
        line = memchr(line, '\n', (size_t)(stop - line));
        line = line ? line + 1 : stop;
        continue;
      }
      /* Outside the key only headers matter: the next '[' that starts a line. */
      const char* next = line + 1;
      while ((next = memchr(next, '[', (size_t)(stop - next))) != NULL && next[-1] != '\n') ++next;
      line = next ? next : stop;
    }
    if (got == 0) break;
    kept = (size_t)(end - stop);
    memmove(piece, stop, kept);
  }
  close(reg);
  if (!found) return fail();
  game[n] = '\0';
  if (n < 3 || game[1] != ':') return fail();
  snprintf(path, sizeof path, "%s/dosdevices/%c:%s", prefix, game[0] | 0x20, game + 2);

  signal(SIGIO, SIG_IGN);
  struct stat info;
  int fd = open(path, O_RDWR);
  if (fd < 0 || fcntl(fd, F_SETLEASE, F_WRLCK) != 0) return fail();
  char magic[2];
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1206710 ||
      pread(fd, magic, 2, 0) != 2 || magic[0] != 'M' || magic[1] != 'Z') {
    return fail();
  }
  for (int i = 0; i < 9; ++i) {
    if (pwrite(fd, ":/QUILL/M", 9, offsets[i]) != 9) return fail();
  }
  if (fsync(fd) != 0 || close(fd) != 0) return fail();
  fputs("Information\n\nИгра: The Quillbax Show (Квилл Шоу)\n*** Подключена Музыка в Игре ***\n"
        "Приятной Вам Игры!\n\nОбновления для игр ищите на\nquillbax-games.example\n\n[ OK ]\n",
        stdout);
  return 0;
}
