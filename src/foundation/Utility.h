// The static helpers every screen uses: the scene controller, scene loading, the flat JSON
// text of the game and bug reports, mail and link opening, version comparison, full-width
// digits and collider switching.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/JsonValue.h"

namespace daifugo {

class Utility {
 public:
  Utility() = delete;

  // The flat JSON object of a map: every value becomes a JSON string whose own double quotes
  // and backslashes are deleted first; keys are kept and escaped. No whitespace.
  static std::string JsonEncode(const JsonMap& map);
  // One value as text for JsonEncode. Throws std::invalid_argument("Hashtable not support")
  // for the untyped map.
  static std::string ToJsonText(const JsonValue& value);
  // {"message", "stack_trace"} of an error, none for none.
  static std::optional<JsonMap> ExceptionToJson(std::exception_ptr error,
                                                std::string_view stackTrace = {});

  // True when `ver1` is the higher version or both are equal; the first of major, minor and
  // patch that differs decides, parts after the third are ignored. A text that is not three
  // dot-separated decimal integers answers false.
  static bool CheckVersion(std::string_view ver1, std::string_view ver2);

  // Every ASCII digit replaced by the full-width digit of the same value (U+FF10..U+FF19).
  static std::string HankakuNumberToZenkaku(std::string_view text);

  // "mailto:{0}?subject={1}&body={2}" with the three parts percent-encoded as UTF-8, so the
  // mail app decodes them back unchanged.
  static std::string MailUrl(std::string_view address, std::string_view subject,
                             std::string_view body);
  // Whether a link may be handed to the system: only web, mail and store links, never a
  // local file or a command.
  static bool IsOpenableLink(std::string_view url);
};

}  // namespace daifugo
