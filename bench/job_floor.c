/* The least C that does the whole job the way the Linux program must: finds the game's
 * registration in the prefix's system.reg ($WINEPREFIX, else ~/.wine; key names without regard
 * to case; the whole hive scanned, since a later section of the key overrides an earlier one,
 * and the last section's value taken), takes its default value ("..." with Wine's \\ and \"
 * escapes), maps the Windows path through dosdevices, opens the file, takes the write lease
 * that tells whether anything else holds it, checks its size and the two bytes "MZ", writes the
 * nine ranges, flushes, closes, and prints the message. No case-insensitive path matching, no
 * other value forms, no conversion of the text: what the benchmark's prefix does not need.
 * Usage: job_floor */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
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
  struct stat info;
  if (reg < 0 || fstat(reg, &info) != 0 || info.st_size == 0) return fail();
  const char* text = mmap(NULL, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, reg, 0);
  close(reg);
  if (text == MAP_FAILED) return fail();
  const char* end = text + info.st_size;

  /* The key's last header, at the start of a line. */
  const char* at = NULL;
  for (const char* next = text; (next = memchr(next, '[', (size_t)(end - next))) != NULL; ++next) {
    if (next > text && next[-1] == '\n' && (size_t)(end - next) >= sizeof kKey - 1 &&
        strncasecmp(next, kKey, sizeof kKey - 1) == 0) {
      at = next;
    }
  }
  if (!at) return fail();
  /* Its default value, before the next key. */
  const char* value = at;
  for (;;) {
    value = memchr(value, '\n', (size_t)(end - value));
    if (!value || ++value == end || *value == '[') return fail();
    if (end - value > 3 && memcmp(value, "@=\"", 3) == 0) break;
  }
  char game[4096];
  size_t n = 0;
  for (const char* c = value + 3; c < end && *c != '"'; ++c) {
    if (*c == '\n' || n + 1 >= sizeof game) return fail();
    if (*c == '\\' && ++c == end) return fail();
    game[n++] = *c == '\\' ? '/' : *c;
  }
  game[n] = '\0';
  if (n < 3 || game[1] != ':') return fail();
  snprintf(path, sizeof path, "%s/dosdevices/%c:%s", prefix, game[0] | 0x20, game + 2);

  signal(SIGIO, SIG_IGN);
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
