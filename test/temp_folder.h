#ifndef QUILLBAX_TEST_TEMP_FOLDER_H_
#define QUILLBAX_TEST_TEMP_FOLDER_H_

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace quillbax {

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

// Writes `text` as the whole file at `path`, making the folders it is in.
inline void WriteTextFile(const std::string& path, std::string_view text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace quillbax

#endif  // QUILLBAX_TEST_TEMP_FOLDER_H_
