// Numbered slots in a display text: "{0}", "{1}"... stand for the arguments in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace daifugo {

class TextFormat {
 public:
  TextFormat() = delete;
  // The format with every slot that has an argument replaced by it, in one pass: an inserted
  // argument is never read as a slot itself; slots without an argument stay as written.
  static std::string Fill(std::string_view format, std::initializer_list<std::string_view> args);
};

}  // namespace daifugo
