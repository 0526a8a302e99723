// Where the networking client writes its log. The engine points the sink at its own log;
// until then warnings go to standard error. Nothing the client logs on its own is an error:
// remote faults and lost connections are warnings, because an error in a room ends play.
#pragma once

#include <functional>
#include <string_view>

namespace engine::net {

enum class NetLogLevel { Debug, Info, Warning };

using NetLogSink = std::function<void(NetLogLevel, std::string_view)>;

class NetLog {
 public:
  static void SetSink(NetLogSink sink);
  static void Write(NetLogLevel level, std::string_view text);
};

}  // namespace engine::net
