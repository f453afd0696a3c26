#include "wine_prefix/hive_values.h"

#include <algorithm>
#include <vector>

namespace quillbax::wine {
namespace {

// The escaped text up to `end`, appended to `out` as UTF-16LE bytes; false when it is bad or
// longer than kMaxValueSize characters.
bool TakeEscapedUtf16Le(Cursor& in, char end, std::vector<std::byte>& out) {
  const std::size_t start = out.size();
  return ScanEscaped(in, end, [&out, start](char16_t unit) {
           out.push_back(static_cast<std::byte>(unit & 0xFF));
           out.push_back(static_cast<std::byte>(unit >> 8));
           return out.size() - start <= 2 * kMaxValueSize;
         }) == Scan::kEnded;
}

// Comma-separated hex bytes; a trailing backslash continues them on the next line. Returns false
// when they do not parse.
bool TakeHexBytes(Cursor first, Lines& lines, StoredValue& value) {
  Cursor in = first;
  while (true) {
    // Runs of "xx," as Wine writes them, taken three characters at a time; anything else is
    // taken by the rules below.
    const std::string_view run = in.rest();
    const std::size_t most = std::min(run.size() / 3, kMaxValueSize - value.data.size());
    if (value.data.capacity() - value.data.size() < most) {
      value.data.reserve(std::max(2 * value.data.capacity(), value.data.size() + most));
    }
    std::size_t n = 0;
    for (const char* c = run.data(); n < most && c[2] == ','; ++n, c += 3) {
      const int high = HexDigit(c[0]);
      const int low = HexDigit(c[1]);
      if (high < 0 || low < 0) break;
      value.data.push_back(static_cast<std::byte>(high * 16 + low));
    }
    if (n > 0) in = Cursor(run.substr(3 * n));
    while (in.peek() == ' ' || in.peek() == '\t') in.next();
    if (in.done()) return true;
    if (in.peek() == '\\') {
      in.next();
      if (!OnlyBlanks(in.rest())) return false;
      const std::optional<std::string_view> line = lines.Next();
      if (!line) return false;
      in = Cursor(*line);
      continue;
    }
    const int high = HexDigit(in.next());
    const int low = HexDigit(in.next());
    if (high < 0 || low < 0) return false;
    if (value.data.size() < kMaxValueSize) {
      value.data.push_back(static_cast<std::byte>(high * 16 + low));
    } else {
      value.too_large = true;
    }
    while (in.peek() == ' ' || in.peek() == '\t') in.next();
    if (in.peek() == ',') {
      in.next();
    } else if (!in.done() && in.peek() != '\\') {
      return false;
    }
  }
}

}  // namespace

std::optional<StoredValue> TakeData(Cursor in, Lines& lines) {
  StoredValue value;
  std::uint32_t type = 1;  // REG_SZ
  const bool typed_string = in.Take("str(");
  const bool typed_hex = !typed_string && in.Take("hex(");
  if (typed_string || typed_hex) {
    type = 0;
    if (TakeHexNumber(in, 8, type) == 0 || !in.Take("):")) return std::nullopt;
  }
  value.type = type;
  if (typed_hex || in.Take("hex:")) {
    if (!typed_hex) value.type = 3;  // REG_BINARY
    if (!TakeHexBytes(in, lines, value)) return std::nullopt;
    return value;
  }
  if (!typed_string && in.Take("dword:")) {
    std::uint32_t number = 0;
    if (TakeHexNumber(in, 8, number) == 0 || !OnlyBlanks(in.rest())) return std::nullopt;
    value.type = 4;  // REG_DWORD
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::byte>(number >> (8 * i)));
    return value;
  }
  if (!in.Take("\"") || !TakeEscapedUtf16Le(in, '"', value.data) || !OnlyBlanks(in.rest())) {
    return std::nullopt;
  }
  value.data.insert(value.data.end(), 2, std::byte{0});  // Wine keeps the terminator
  return value;
}

}  // namespace quillbax::wine
