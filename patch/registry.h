#ifndef QUILLBAX_PATCH_REGISTRY_H_
#define QUILLBAX_PATCH_REGISTRY_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillbax {

// Value types as the registry numbers them (the same numbers on Windows and in Wine's files).
inline constexpr std::uint32_t kRegString = 1;        // REG_SZ
inline constexpr std::uint32_t kRegExpandString = 2;  // REG_EXPAND_SZ

// The machine-wide registry (HKEY_LOCAL_MACHINE on Windows), for reading only.
class Registry {
 public:
  enum class ReadStatus {
    kRead,      // `size` bytes of data, of `type`, are in the buffer
    kMissing,   // the key has no such value
    kTooLarge,  // the data did not fit; `type` is still set
    kFailed,    // anything else
  };
  struct Value {
    ReadStatus status = ReadStatus::kFailed;
    std::uint32_t type = 0;
    std::size_t size = 0;
  };

  // Opens `key_path`, relative to the machine root, with read access only; a missing key is
  // never created. The key stays open until this object is destroyed.
  virtual bool OpenMachineKey(std::u16string_view key_path) = 0;

  // Reads the raw bytes of the open key's default (unnamed) value, exactly as stored: the data
  // need not end with a zero character and may have an odd size.
  virtual Value ReadDefaultValue(std::span<std::byte> buffer) = 0;

 protected:
  ~Registry() = default;
};

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_REGISTRY_H_
