/*
 * Fills numbered slots in one left-to-right scan: each position either starts a complete slot,
 * which is swapped for its argument and skipped whole, or gives one character copied as it is.
 */
#include "foundation/TextFormat.h"

#include <cstddef>
#include <optional>

namespace daifugo {
namespace {

struct Slot {
  std::size_t index;
  std::size_t length;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The slot "{N}" that starts at `at` (N written without leading zeros), or none.
std::optional<Slot> SlotAt(std::string_view format, std::size_t at) {
  // Nine digits stay below 10^9, so the index cannot overflow. A tenth digit ends the loop, fails
  // the test for '}' and leaves the text literal.
  constexpr std::size_t kMaxDigits = 9;
  if (format[at] != '{') return std::nullopt;
  std::size_t end = at + 1;
  std::size_t index = 0;
  while (end < format.size() && IsDigit(format[end]) && end - at <= kMaxDigits) {
    index = index * 10 + static_cast<std::size_t>(format[end] - '0');
    ++end;
  }
  const std::size_t digits = end - at - 1;
  if (digits == 0 || end >= format.size() || format[end] != '}') return std::nullopt;
  if (digits > 1 && format[at + 1] == '0') return std::nullopt;
  // The 2 counts the braces: "{12}" gives index 12 and length 4.
  return Slot{index, digits + 2};
}

}  // namespace

std::string TextFormat::Fill(std::string_view format,
                             std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size());
  std::size_t at = 0;
  while (at < format.size()) {
    const std::optional<Slot> slot = SlotAt(format, at);
    // Only one character is copied here, so "{{0}" keeps its first brace and still fills the slot
    // behind it.
    if (!slot || slot->index >= args.size()) {
      out.push_back(format[at++]);
      continue;
    }
    out.append(*(args.begin() + slot->index));
    at += slot->length;
  }
  return out;
}

}  // namespace daifugo
