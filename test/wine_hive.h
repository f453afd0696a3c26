// Machine hives as Wine writes them, for the tests that read them: the game's key among its
// neighbours, plain keys and registry links.
#ifndef QUILLBAX_TEST_WINE_HIVE_H_
#define QUILLBAX_TEST_WINE_HIVE_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace quillbax {

// A machine hive as Wine writes it, with the game's key between two of its neighbours.
inline std::string Hive(
    const std::string& game_key_lines,
    const std::string& key =
        R"(Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillbax.exe)") {
  return "WINE REGISTRY Version 2\n"
         ";; All keys relative to REGISTRY\\\\Machine\n"
         "\n"
         "#arch=win64\n"
         "\n"
         R"([Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\iexplore.exe] 1797319793)"
         "\n#time=1dd8c6613c8d9dc\n"
         R"(@="C:\\Program Files\\Internet Explorer\\iexplore.exe")"
         "\n"
         R"("Path"="C:\\Program Files\\Internet Explorer;")"
         "\n\n[" +
         key + "] 1797319837\n#time=1dd8c662e1dd2ce\n" + game_key_lines +
         "\n"
         R"([Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes] 1797319793)"
         "\n#time=1dd8c6613ce2054\n"
         R"(@="C:\\other.exe")"
         "\n\n";
}

// A key line as Wine writes a registry link: "#link", and its target in "SymbolicLinkValue".
inline std::string LinkKey(const std::string& key, std::u16string_view target,
                           const std::string& value_name = "SymbolicLinkValue") {
  std::string hex;
  for (const char16_t c : target) {
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%s%02x,%02x", hex.empty() ? "" : ",", c & 0xFF, c >> 8);
    hex += bytes;
  }
  return "[" + key + "] 1797339178\n#time=1dd8c9335e8fae2\n#link\n\"" + value_name +
         "\"=hex(6):" + hex + "\n\n";
}

inline std::string Key(const std::string& key, const std::string& lines) {
  return "[" + key + "] 1797339178\n#time=1dd8c9335e8fae2\n" + lines + "\n";
}

inline const std::string kHeader =
    "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n";
inline const std::string kAppPaths = R"(Software\\Microsoft\\Windows\\CurrentVersion\\App Paths)";

}  // namespace quillbax

#endif  // QUILLBAX_TEST_WINE_HIVE_H_
