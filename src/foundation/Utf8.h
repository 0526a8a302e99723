// UTF-8 helpers for the text routines of Utility: code-unit views and percent-encoding.
#pragma once

#include <string>
#include <string_view>

namespace daifugo::utf8 {

// UTF-16 code units of a UTF-8 text. Bytes that are not valid UTF-8 become U+FFFD, one per
// bad byte, so outside text can never throw or stall an encoder.
std::u16string ToUtf16(std::string_view text);

// Percent-encodes every byte outside the unreserved set A-Z a-z 0-9 - . _ ~ (and outside
// `keep`), upper-case hexadecimal, the way a URI's data part is escaped.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

}  // namespace daifugo::utf8
