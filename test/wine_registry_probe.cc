// Prints the game's registration as the Linux program reads it from the prefix named on the
// command line, in the words of test/wine_hives/answers.tsv.
#include <cstdio>

#include "test/registry_answer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: wine_registry_probe PREFIX\n", stderr);
    return 64;
  }
  quillbax::WinePrefixRegistry registry(argv[1]);
  std::printf("%s\n", quillbax::RegistryAnswer(registry).c_str());
  return 0;
}
