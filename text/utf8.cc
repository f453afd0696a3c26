#include "text/utf8.h"

#include <iterator>

namespace quillbax {

namespace {

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Unicode for the bytes 0x80 to 0xBF; 0xC0 to 0xFF are А to я, U+0410 to U+044F, in order.
// clang-format off
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Unicode for KOI8-R's bytes 0x80 to 0xFF (RFC 1489).
constexpr char16_t kKoi8RHigh[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};
// clang-format on

// KOI8-U (RFC 2319) is KOI8-R with these eight box-drawing bytes given to Ukrainian letters.
constexpr struct {
  unsigned char byte;
  char16_t code;
} kKoi8UOwn[] = {
    {0xA4, 0x0454}, {0xA6, 0x0456}, {0xA7, 0x0457}, {0xAD, 0x0491},  // є і ї ґ
    {0xB4, 0x0404}, {0xB6, 0x0406}, {0xB7, 0x0407}, {0xBD, 0x0490},  // Є І Ї Ґ
};

std::optional<char> Koi8Byte(char32_t c, Charset charset) {
  if (charset == Charset::kKoi8U) {
    for (const auto& own : kKoi8UOwn) {
      if (own.code == c) return static_cast<char>(own.byte);
    }
  }
  for (std::size_t i = 0; i < std::size(kKoi8RHigh); ++i) {
    if (kKoi8RHigh[i] != c) continue;
    const auto byte = static_cast<unsigned char>(0x80 + i);
    if (charset == Charset::kKoi8U) {
      for (const auto& own : kKoi8UOwn) {
        if (own.byte == byte) return std::nullopt;
      }
    }
    return static_cast<char>(byte);
  }
  return std::nullopt;
}

// ISO-8859-5: Ё to Џ from 0xA1 (less the soft hyphen's 0xAD), А to я from 0xB0, ё to џ from
// 0xF1 (less § at 0xFD), № at 0xF0.
std::optional<char> Iso8859_5Byte(char32_t c) {
  if (c == 0x00A0 || c == 0x00AD) return static_cast<char>(c);
  if (c == 0x00A7) return static_cast<char>(0xFD);
  if (c == 0x2116) return static_cast<char>(0xF0);
  if (c >= 0x0401 && c <= 0x045F && c != 0x040D && c != 0x0450 && c != 0x045D) {
    return static_cast<char>(0xA0 + (c - 0x0400));
  }
  return std::nullopt;
}

// The byte that stands for `c` in `charset`'s upper half, where it has one.
std::optional<char> EightBitByte(char32_t c, Charset charset) {
  switch (charset) {
    case Charset::kCp1251:
      if (c >= 0x410 && c <= 0x44F) return static_cast<char>(0xC0 + (c - 0x410));
      for (std::size_t i = 0; i < std::size(kCp1251High); ++i) {
        if (kCp1251High[i] == c) return static_cast<char>(0x80 + i);
      }
      return std::nullopt;
    case Charset::kKoi8R:
    case Charset::kKoi8U:
      return Koi8Byte(c, charset);
    case Charset::kIso8859_5:
      return Iso8859_5Byte(c);
    case Charset::kLatin1:
      // U+0080 to U+009F are C1 controls, never shown as they stand.
      if (c >= 0xA0 && c <= 0xFF) return static_cast<char>(c);
      return std::nullopt;
    case Charset::kUtf8:
    case Charset::kOther:
      break;
  }
  return std::nullopt;
}

// What stands for a typographic character that an 8-bit set lacks.
std::string_view PlainStandIn(char32_t c) {
  switch (c) {
    case 0x00A0:  // no-break space
      return " ";
    case 0x00AB:  // «
    case 0x00BB:  // »
    case 0x201C:
    case 0x201D:
    case 0x201E:
      return "\"";
    case 0x2013:  // –
    case 0x2014:  // —
      return "-";
    case 0x2018:
    case 0x2019:
      return "'";
    case 0x2026:  // …
      return "...";
    case 0x2116:  // №
      return "N";
    default:
      return "?";
  }
}

}  // namespace

bool HasCyrillic(Charset charset) {
  return charset != Charset::kOther && charset != Charset::kLatin1;
}

std::string FromUtf8(std::string_view utf8, Charset charset) {
  if (charset == Charset::kUtf8) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
    if (!c) {
      out += '?';
      pos = start + 1;
      continue;
    }
    if (*c < 0x80) {
      out += static_cast<char>(*c);
      continue;
    }
    const std::optional<char> byte = EightBitByte(*c, charset);
    if (byte) {
      out += *byte;
    } else {
      out += PlainStandIn(*c);
    }
  }
  return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == 0) return std::nullopt;
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000) {
        return std::nullopt;
      }
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    } else if (c >= 0xDC00 && c < 0xE000) {
      return std::nullopt;
    }
    AppendUtf8(c, out);
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char byte : text) {
    const auto b = static_cast<unsigned char>(byte);
    const char32_t c = b < 0x80 ? b : b < 0xC0 ? kCp1251High[b - 0x80] : 0x410 + (b - 0xC0u);
    AppendUtf8(c, out);
  }
  return out;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[pos++]);
  int extra = 0;
  char32_t c = lead;
  if (lead >= 0x80) {
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07u;
    } else {
      return std::nullopt;
    }
  }
  const int length = extra + 1;
  for (; extra > 0; --extra) {
    if (pos >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[pos]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ++pos;
    c = (c << 6) | (next & 0x3Fu);
  }
  // The shortest form only: an overlong one (C0 AF for "/") could hide a character from
  // whoever looks for it in the bytes.
  constexpr char32_t kSmallestOf[] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallestOf[length - 1] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
    return std::nullopt;
  }
  return c;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> c = DecodeUtf8(text, pos);
    if (!c) return std::nullopt;
    EmitUtf16(*c, [&out](char16_t unit) {
      out += unit;
      return true;
    });
  }
  return out;
}

}  // namespace quillbax
