#include "test/system_file.h"

#include <fstream>
#include <iterator>

#include "patch/game_path.h"
#include "patch/patcher.h"
// This platform's target_file-*.h, named by the build.
#include QUILLBAX_SYSTEM_TARGET_FILE_HEADER

namespace quillbax {

Outcome ApplyPatchToSystemFile(const std::filesystem::path& path) {
  GamePath game_path;
  game_path.Assign(path.u16string());
  SystemTargetFile file;
  return ApplyPatch(file, game_path);
}

std::vector<std::byte> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> bytes(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::byte> StandInProgram(std::size_t size) {
  std::vector<std::byte> bytes(size);
  std::minstd_rand random(20261215);
  // High-bit bytes only: none equals a payload byte, so every patched byte shows as a change.
  for (std::byte& b : bytes) b = static_cast<std::byte>(0x80 | (random() & 0x7F));
  if (size >= 2) bytes[0] = std::byte{'M'}, bytes[1] = std::byte{'Z'};
  return bytes;
}

}  // namespace quillbax
