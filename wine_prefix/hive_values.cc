#include "wine_prefix/hive_values.h"

#include <algorithm>
#include <vector>

namespace quillbax::wine {
namespace {

// The escaped text up to `end`, appended to `out` as UTF-16LE bytes, no more than kMaxValueSize
// characters of it (`too_large` is set past that, and the text read on to its end); false when
// it does not end.
bool TakeEscapedUtf16Le(Cursor& in, char end, std::vector<std::byte>& out, bool& too_large,
                        bool keep) {
  const std::size_t start = out.size();
  return ScanEscaped(in, end, [&](char16_t unit) {
           if (!keep) return true;
           if (out.size() - start >= 2 * kMaxValueSize) {
             too_large = true;
             return true;
           }
           out.push_back(static_cast<std::byte>(unit & 0xFF));
           out.push_back(static_cast<std::byte>(unit >> 8));
           return true;
         }) == Scan::kEnded;
}

// Hex bytes as Wine's loader reads them (parse_hex, and the loop of load_value around it); a
// backslash after them goes on in the next line. False when they do not parse.
bool TakeHexBytes(Cursor first, Lines& lines, StoredValue& value, bool keep, bool* took_marked) {
  Cursor in = first;
  while (true) {
    // Runs of "xx," as Wine writes them, taken three characters at a time; anything else is
    // taken by the rules below.
    const std::string_view run = in.rest();
    std::size_t n = 0;
    const std::size_t most =
        keep ? std::min(run.size() / 3, kMaxValueSize - value.data.size()) : run.size() / 3;
    if (keep && value.data.capacity() - value.data.size() < most) {
      value.data.reserve(std::max(2 * value.data.capacity(), value.data.size() + most));
    }
    for (const char* c = run.data(); n < most && c[2] == ','; ++n, c += 3) {
      const int high = HexDigit(c[0]);
      const int low = HexDigit(c[1]);
      if (high < 0 || low < 0) break;
      if (keep) value.data.push_back(static_cast<std::byte>(high * 16 + low));
    }
    if (n > 0) in = Cursor(run.substr(3 * n));
    // parse_hex: numbers while a hex digit stands, blanks, a comma and blanks after each.
    while (HexDigit(in.peek()) >= 0) {
      const std::optional<std::uint64_t> number = TakeStrtoul16(in);
      if (!number || *number > 0xFF) return false;
      if (keep && value.data.size() < kMaxValueSize) {
        value.data.push_back(static_cast<std::byte>(*number));
      } else if (keep) {
        value.too_large = true;
      }
      while (IsBlank(in.peek())) in.next();
      if (in.peek() == ',') in.next();
      while (IsBlank(in.peek())) in.next();
    }
    while (IsBlank(in.peek())) in.next();
    if (in.done()) return true;
    if (in.peek() != '\\') return false;
    const std::optional<std::string_view> line = lines.Next();
    if (!line) return false;
    in = Cursor(*line);
    while (IsBlank(in.peek())) in.next();
    if (took_marked && (in.peek() == '[' || IsActedOnMark(in.rest()))) *took_marked = true;
  }
}

}  // namespace

std::optional<StoredValue> TakeData(Cursor in, Lines& lines, bool keep, bool* took_marked) {
  StoredValue value;
  if (in.Take("hex(")) {
    const std::optional<std::uint64_t> type = TakeStrtoul16(in);
    if (!in.Take("):")) return std::nullopt;
    value.type = static_cast<std::uint32_t>(type.value_or(0));
    if (!TakeHexBytes(in, lines, value, keep, took_marked)) return std::nullopt;
    return value;
  }
  if (in.Take("hex:")) {
    value.type = 3;  // REG_BINARY
    if (!TakeHexBytes(in, lines, value, keep, took_marked)) return std::nullopt;
    return value;
  }
  if (in.Take("dword:")) {
    const auto number = static_cast<std::uint32_t>(TakeStrtoul16(in).value_or(0));
    value.type = 4;  // REG_DWORD
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::byte>(number >> (8 * i)));
    return value;
  }
  value.type = 1;  // REG_SZ
  if (in.Take("str:\"")) {
  } else if (in.Take("str(2):\"")) {
    value.type = 2;  // REG_EXPAND_SZ
  } else if (in.Take("str(7):\"")) {
    value.type = 7;  // REG_MULTI_SZ
  } else if (!in.Take("\"")) {
    return std::nullopt;
  }
  if (!TakeEscapedUtf16Le(in, '"', value.data, value.too_large, keep)) return std::nullopt;
  if (keep && !value.too_large) value.data.insert(value.data.end(), 2, std::byte{0});
  return value;
}

}  // namespace quillbax::wine
