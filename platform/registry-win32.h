#ifndef QUILLBAX_PLATFORM_REGISTRY_WIN32_H_
#define QUILLBAX_PLATFORM_REGISTRY_WIN32_H_

#include "patch/registry.h"
#include "platform/handles-win32.h"

namespace quillbax {

// HKEY_LOCAL_MACHINE, in the program's own registry view.
class Win32Registry final : public Registry {
 public:
  bool OpenMachineKey(std::u16string_view key_path) override;
  Value ReadDefaultValue(std::span<std::byte> buffer) override;

 private:
  UniqueRegistryKey key_;
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_REGISTRY_WIN32_H_
