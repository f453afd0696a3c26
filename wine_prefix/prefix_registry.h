#ifndef QUILLBAX_WINE_PREFIX_PREFIX_REGISTRY_H_
#define QUILLBAX_WINE_PREFIX_PREFIX_REGISTRY_H_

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

  enum class Problem {
    kSystemError,     // the hive could not be opened or looked at: the errno says why
    kNotRegularFile,  // a folder, a FIFO, a device
    kNotRegistered,   // a Wine registry without the key
    kNotARegistry,    // not a Wine registry
    kTooLarge,        // larger than a lookup reads (wine::kMaxHiveSize)
    kLinksInACircle,  // registry links that lead on further than Wine follows them
  };
  struct Fault {
    Problem problem;
    int error = 0;  // the errno of a kSystemError
    bool operator==(const Fault&) const = default;
  };
  // Why the key could not be opened, the last time it was tried; nothing when it was.
  const std::optional<Fault>& fault() const { return fault_; }

 private:
  bool Refuse(Problem problem, int error = 0);

  std::string prefix_;
  std::optional<Fault> fault_;
  bool open_ = false;
  std::optional<wine::StoredValue> default_value_;
};

}  // namespace quillbax

#endif  // QUILLBAX_WINE_PREFIX_PREFIX_REGISTRY_H_
