#include "platform/registry-win32.h"

#include <array>

namespace quillbax {

bool Win32Registry::OpenMachineKey(std::u16string_view key_path) {
  std::array<wchar_t, 256> name;  // the registry's limit for a key path is 255 characters
  if (key_path.size() >= name.size()) return false;
  std::size_t length = 0;
  for (const char16_t c : key_path) name[length++] = static_cast<wchar_t>(c);
  name[length] = L'\0';

  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, name.data(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  key_.Reset(key);
  return true;
}

Registry::Value Win32Registry::ReadDefaultValue(std::span<std::byte> buffer) {
  Value value;
  if (!key_.valid()) return value;
  DWORD type = REG_NONE;
  auto size = static_cast<DWORD>(buffer.size());
  const LONG status = RegQueryValueExW(key_.get(), nullptr, nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer.data()), &size);
  value.type = type;
  value.size = size;
  switch (status) {
    case ERROR_SUCCESS:
      value.status = ReadStatus::kRead;
      break;
    case ERROR_FILE_NOT_FOUND:
      value.status = ReadStatus::kMissing;
      break;
    case ERROR_MORE_DATA:
      value.status = ReadStatus::kTooLarge;
      break;
    default:
      value.status = ReadStatus::kFailed;
      break;
  }
  return value;
}

}  // namespace quillbax
