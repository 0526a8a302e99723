// The titles the option rows show, by the field name they bind to: the rule options, the
// settings and the other help keys. A name without a title shows as itself.
#pragma once

#include <string>
#include <string_view>

namespace daifugo {

class OptionCaptions {
 public:
  OptionCaptions() = delete;
  static std::string Of(std::string_view key);
  static bool Has(std::string_view key);
};

}  // namespace daifugo
