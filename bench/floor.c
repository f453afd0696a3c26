/* The least any patcher can do: open the target, nine positioned writes, close. No checks, no
 * registry, no flush to disk (unless built with -DSYNC). Usage: floor TARGET */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static const long offsets[9] = {1206509, 1206533, 1206557, 1206581, 1206605,
                                  1206629, 1206653, 1206677, 1206701};
  if (argc != 2) return 2;
  int fd = open(argv[1], O_WRONLY);
  if (fd < 0) return 1;
  for (int i = 0; i < 9; ++i) {
    if (pwrite(fd, ":/QUILL/M", 9, offsets[i]) != 9) return 1;
  }
#ifdef SYNC
  if (fsync(fd) != 0) return 1;
#endif
  return close(fd) != 0;
}
