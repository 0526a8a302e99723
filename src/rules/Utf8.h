// UTF-8 well-formedness check for texts read from outside (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF).
#pragma once

#include <string_view>

namespace daifugo {

class Utf8 {
 public:
  static bool IsValid(std::string_view text);
};

}  // namespace daifugo
