#ifndef QUILLBAX_PLATFORM_REGISTRY_POSIX_H_
#define QUILLBAX_PLATFORM_REGISTRY_POSIX_H_

#include <optional>
#include <string>

#include "patch/registry.h"
#include "wine_prefix/wine_registry.h"

namespace quillbax {

// The machine hive of a Wine prefix: its system.reg, read as it is on disk. Wine need not run;
// what a running Wine has not saved yet is not seen.
class WinePrefixRegistry final : public Registry {
 public:
  explicit WinePrefixRegistry(std::string prefix) : prefix_(std::move(prefix)) {}

  // True when the prefix's system.reg can be read, is a Wine registry and holds `key_path`.
  bool OpenMachineKey(std::u16string_view key_path) override;
  Value ReadDefaultValue(std::span<std::byte> buffer) override;

  std::string hive_path() const { return prefix_ + "/system.reg"; }
  // Why the key could not be opened, in words for the person at the terminal; empty when it
  // was.
  const std::string& problem() const { return problem_; }

 private:
  std::string prefix_;
  std::string problem_;
  bool open_ = false;
  std::optional<wine::StoredValue> default_value_;
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_REGISTRY_POSIX_H_
