// Reads Windows paths, one a line (UTF-8), and prints for each the host path that the Linux
// program resolves it to in the prefix named on the command line, or "-" for none.
#include <iostream>
#include <string>

#include "text/utf8.h"
#include "wine_prefix/wine_path.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: wine_path_probe PREFIX < PATHS\n";
    return 64;
  }
  for (std::string line; std::getline(std::cin, line);) {
    const std::optional<std::u16string> path = quillbax::Utf8ToUtf16(line);
    const std::optional<std::string> host =
        path ? quillbax::wine::ResolveWinePath(argv[1], *path) : std::nullopt;
    std::cout << (host ? *host : "-") << '\n';
  }
  return 0;
}
