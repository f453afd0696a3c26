#ifndef QUILLBAX_TEST_SYSTEM_FILE_H_
#define QUILLBAX_TEST_SYSTEM_FILE_H_

#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "patch/outcome.h"

namespace quillbax {

// ApplyPatch on the real file at `path`, through this platform's own TargetFile.
Outcome ApplyPatchToSystemFile(const std::filesystem::path& path);

// A fresh, empty folder, removed with everything in it when the test ends.
class ScopedTempDir {
 public:
  ScopedTempDir() : ScopedTempDir(std::filesystem::temp_directory_path()) {}
  explicit ScopedTempDir(const std::filesystem::path& parent) {
    std::random_device random;
    path_ = parent / ("quillbax-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  ~ScopedTempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::byte> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes);

// A stand-in for the game's program file: "MZ", then bytes none of which is a payload byte.
std::vector<std::byte> StandInProgram(std::size_t size);

}  // namespace quillbax

#endif  // QUILLBAX_TEST_SYSTEM_FILE_H_
