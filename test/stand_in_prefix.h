#ifndef QUILLBAX_TEST_STAND_IN_PREFIX_H_
#define QUILLBAX_TEST_STAND_IN_PREFIX_H_

#include <filesystem>
#include <string_view>
#include <utility>

#include "test/temp_folder.h"

namespace quillbax {

// A folder laid out as Wine lays out a prefix's drive C: `drive_c`, and `dosdevices/c:` the
// relative link "../drive_c" that Wine makes and reaches the drive through. No system.reg
// until the test writes one; the files on the drive are the test's own (the shell tests'
// stand-in prefix, with its game and registration, is test/stand_in_prefix.sh).
class StandInPrefix {
 public:
  // Makes `folder` and the folders it is in where they are missing.
  explicit StandInPrefix(std::filesystem::path folder) : path_(std::move(folder)) {
    std::filesystem::create_directories(path_ / "dosdevices");
    std::filesystem::create_directories(drive_c());
    std::filesystem::create_directory_symlink("../drive_c", drive_link());
  }

  const std::filesystem::path& path() const { return path_; }
  // The drive's folder, where a test puts the files a Windows path on C: names.
  std::filesystem::path drive_c() const { return path_ / "drive_c"; }
  // The same folder as Wine reaches it, and as the host paths resolved in the prefix begin.
  std::filesystem::path drive_link() const { return path_ / "dosdevices" / "c:"; }
  std::filesystem::path system_reg() const { return path_ / "system.reg"; }

  // Writes `text` as the whole of the prefix's system.reg.
  void WriteSystemReg(std::string_view text) const { WriteTextFile(system_reg().string(), text); }

 private:
  std::filesystem::path path_;
};

}  // namespace quillbax

#endif  // QUILLBAX_TEST_STAND_IN_PREFIX_H_
