/*
 * Ties the client's pumping to this object's lifetime; the application and client must outlive it.
 */
#include "engine/http/HttpEngineBinding.h"

namespace engine::http {

HttpEngineBinding::HttpEngineBinding(Application& app, HttpClient& client)
    : app_(app), pump_(app.AddPump("http", [&client] { client.Pump(); })) {}

HttpEngineBinding::~HttpEngineBinding() {
  app_.RemoveFrameHook(pump_);
}

}  // namespace engine::http
