#pragma once
// cpp-httplib's server with this server's guards on every connection: connections are capped
// per client address and in all, each request must arrive whole within a deadline, a body
// declared larger than the cap is refused from its header alone, and a connection holds no
// worker between its requests. The listening socket is bound without SO_REUSEPORT, so a
// second server on the same port fails to start instead of sharing it.

#include <httplib.h>

#include <functional>
#include <string>

#include "ConnectionCounter.h"
#include "HttpGuardSettings.h"

namespace daifugo::gameserver {

class GuardedServer : public httplib::Server {
 public:
  // `refusal` is the answer body to a request refused before it was read.
  GuardedServer(HttpGuardSettings settings, std::function<std::string()> refusal);

  // Binds to the settings' host and port; returns the bound port, or -1.
  int Bind();

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool Stopping() const { return svr_sock_ == INVALID_SOCKET; }
  httplib::Server::HandlerResponse Screen(const httplib::Request& request,
                                          httplib::Response& response);

  const HttpGuardSettings settings_;
  std::function<std::string()> refusal_;
  ConnectionCounter connections_;
  socket_t listening_ = INVALID_SOCKET;
};

// Whether a request's declared body may be read: one decimal Content-Length within
// `maxBytes`, and no other framing.
bool DeclaresAcceptableBody(const httplib::Request& request, std::size_t maxBytes);

}  // namespace daifugo::gameserver
