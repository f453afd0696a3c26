#ifndef QUILLBAX_TEST_SYSTEM_FILE_H_
#define QUILLBAX_TEST_SYSTEM_FILE_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "patch/outcome.h"
#include "test/temp_folder.h"

namespace quillbax {

// ApplyPatch on the real file at `path`, through this platform's own TargetFile.
Outcome ApplyPatchToSystemFile(const std::filesystem::path& path);

std::vector<std::byte> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes);

// A stand-in for the game's program file: "MZ", then bytes none of which is a payload byte.
std::vector<std::byte> StandInProgram(std::size_t size);

}  // namespace quillbax

#endif  // QUILLBAX_TEST_SYSTEM_FILE_H_
