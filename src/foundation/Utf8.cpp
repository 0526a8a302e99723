/*
 * Turns UTF-8 into UTF-16 units and bytes into percent escapes. Decoding goes from the lead byte's
 * length through a checked decode to one unit or a surrogate pair, and a failure at any stage
 * costs one byte and one replacement unit. Percent-encoding works on raw bytes and does no
 * decoding.
 */
#include "foundation/Utf8.h"

#include <cstdint>

namespace daifugo::utf8 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 would pass
  // U+10FFFF, so both fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Decodes one sequence at text[pos]; returns the code point or -1 when it is malformed.
std::int32_t DecodeAt(std::string_view text, std::size_t pos, int length) {
  if (pos + static_cast<std::size_t>(length) > text.size()) return -1;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (length == 1) return lead;
  // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E3 81 82
  // starts with 3 and ends as 0x3042.
  std::int32_t cp = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) return -1;
    cp = (cp << 6) | (byte & 0x3F);
  }
  // Smallest code point by sequence length. It refuses overlong forms: E0 80 80 decodes to 0,
  // below 0x800.
  static constexpr std::int32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

void AppendUtf16(std::u16string& out, std::int32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  // U+1F600 leaves 0xF600, whose upper and lower ten bits give D83D and DE00.
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const int length = SequenceLength(static_cast<unsigned char>(text[pos]));
    const std::int32_t cp = length == 0 ? -1 : DecodeAt(text, pos, length);
    if (cp < 0) {
      out.push_back(kReplacement);
      // Stepping one byte keeps what follows a broken sequence: E3 81 41 gives two replacements,
      // then 'A'.
      ++pos;
      continue;
    }
    AppendUtf16(out, cp);
    pos += static_cast<std::size_t>(length);
  }
  return out;
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (IsUnreserved(c) || keep.find(c) != std::string_view::npos) {
      out.push_back(c);
      continue;
    }
    // Plain char may be signed, and a negative value would index outside the hex table.
    const auto byte = static_cast<unsigned char>(c);
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
  }
  return out;
}

}  // namespace daifugo::utf8
