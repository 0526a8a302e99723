#include "engine/net/NetEngineBinding.h"

#include "engine/Log.h"
#include "engine/net/NetLog.h"

namespace engine::net {

NetEngineBinding::NetEngineBinding(Application& app, NetClient& client)
    : app_(app), pump_(app.AddPump("net", [&client] { client.Service(); })) {
  NetLog::SetSink([](NetLogLevel level, std::string_view text) {
    // An error in a room ends online play, so the client's own reports stay below it.
    switch (level) {
      case NetLogLevel::Debug:
        break;
      case NetLogLevel::Info:
        Log(text);
        break;
      case NetLogLevel::Warning:
        LogWarning(text);
        break;
    }
  });
}

NetEngineBinding::~NetEngineBinding() {
  app_.RemoveFrameHook(pump_);
  NetLog::SetSink(nullptr);
}

}  // namespace engine::net
