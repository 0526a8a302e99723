/*
 * Walks a text one sequence at a time: the lead byte gives the length and the limits of the second
 * byte, and later bytes need only be continuations. An empty text is valid.
 */
#include "rules/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace daifugo {

namespace {

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence led by `lead`, with the allowed range of its second byte.
int SequenceLength(uint8_t lead, uint8_t& secondMin, uint8_t& secondMax) {
  secondMin = 0x80;
  secondMax = 0xBF;
  if (lead < 0x80) return 1;
  // C0 and C1 are left out, since they could only lead overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The narrowed second byte keeps out overlong forms after E0 and F0, surrogates after ED (ED
    // A0 80 would be U+D800) and values above U+10FFFF after F4.
    if (lead == 0xE0) secondMin = 0xA0;
    if (lead == 0xED) secondMax = 0x9F;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
    return 4;
  }
  return 0;
}

}  // namespace

bool Utf8::IsValid(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    uint8_t secondMin = 0;
    uint8_t secondMax = 0;
    const int length = SequenceLength(static_cast<uint8_t>(text[i]), secondMin, secondMax);
    // The length is checked against the end first, so the reads below stay inside the text.
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) return false;
    if (length > 1) {
      const auto second = static_cast<uint8_t>(text[i + 1]);
      if (second < secondMin || second > secondMax) return false;
      for (int k = 2; k < length; ++k) {
        if (!IsContinuation(static_cast<uint8_t>(text[i + static_cast<size_t>(k)]))) return false;
      }
    }
    i += static_cast<size_t>(length);
  }
  return true;
}

}  // namespace daifugo
