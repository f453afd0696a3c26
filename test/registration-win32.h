#ifndef QUILLBAX_TEST_REGISTRATION_WIN32_H_
#define QUILLBAX_TEST_REGISTRATION_WIN32_H_

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "patch/game_location.h"
#include "test/expected.h"

namespace quillbax {

// The game's App Paths registration, written through the real registry API.
class TestRegistration {
 public:
  // Removes the registration under both HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, in both the
  // 32-bit and the 64-bit view of the registry.
  static void Remove() {
    const std::wstring key = KeyPath();
    const std::wstring parent = key.substr(0, key.rfind(L'\\'));
    const std::wstring name = key.substr(key.rfind(L'\\') + 1);
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        HKEY open = nullptr;
        if (RegOpenKeyExW(root, parent.c_str(), 0, KEY_ALL_ACCESS | view, &open) == ERROR_SUCCESS) {
          RegDeleteTreeW(open, name.c_str());
          RegCloseKey(open);
        }
      }
    }
  }

  // Creates the key under `root` with a default value of `type` holding exactly `data`. `view`
  // is KEY_WOW64_32KEY or KEY_WOW64_64KEY to write through that view, as a 32-bit or a 64-bit
  // installer would; 0 for this process's own.
  static bool SetDefault(HKEY root, DWORD type, const std::vector<std::byte>& data,
                         REGSAM view = 0) {
    return SetValue(root, nullptr, type, data, view);
  }

  // Creates the key under `root` with only a named value, so it has no default value.
  static bool SetNamedOnly(HKEY root) {
    return SetValue(root, L"Path", REG_SZ,
                    {std::byte{'C'}, std::byte{0}, std::byte{0}, std::byte{0}});
  }

  static std::wstring KeyPath() {
    return {expected::kRegistrationKey.begin(), expected::kRegistrationKey.end()};
  }

 private:
  static bool SetValue(HKEY root, const wchar_t* name, DWORD type,
                       const std::vector<std::byte>& data, REGSAM view = 0) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, KeyPath().c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const LONG status =
        RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
};

}  // namespace quillbax

#endif  // QUILLBAX_TEST_REGISTRATION_WIN32_H_
