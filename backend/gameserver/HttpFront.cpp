/*
 * Wires an action handler to the guarded server: requests pass a per-address rate limit, reach the
 * handler, and its bytes go back as MessagePack. Serve stores the handler, registers the routes
 * and then runs the server, so Bind comes before it. The routes and the server's refusal callback
 * reach the handler through the same pointer.
 */
#include "HttpFront.h"

#include "BundleFiles.h"
#include "GuardedServer.h"

namespace daifugo::gameserver {
namespace {

constexpr const char* kContentType = "application/x-msgpack";
constexpr std::size_t kMaxActionLength = 40;

// An action name: 1 to 40 lowercase letters and underscores.
bool IsActionName(std::string_view name) {
  if (name.empty() || name.size() > kMaxActionLength) return false;
  for (const char c : name) {
    if ((c < 'a' || c > 'z') && c != '_') return false;
  }
  return true;
}

HttpReply Msgpack(std::string body) {
  HttpReply reply;
  reply.contentType = kContentType;
  reply.body = std::move(body);
  return reply;
}

}  // namespace

// The settings are kept by reference and must outlive this object. The refusal callback reads
// handler_ only when it is called, since no handler exists until Serve.
HttpFront::HttpFront(const ServerSettings& settings)
    : settings_(settings),
      requests_(settings.requestsPerSecond, settings.requestBurst),
      server_(std::make_unique<GuardedServer>(settings.HttpGuard(),
                                              [this] { return handler_->Refuse(); })) {}

// Defined here because the header only forward-declares GuardedServer, which unique_ptr must see
// whole to delete.
HttpFront::~HttpFront() = default;

HttpReply HttpFront::Action(const HttpRequest& request, const std::string& action) {
  if (!requests_.Take(request.remoteAddress)) return Msgpack(handler_->Refuse());
  HttpReply reply = Msgpack(handler_->Handle(action, request.body, request.remoteAddress));
  if (!settings_.brokenAnswer.empty()) {
    // Test switch: an answer the client cannot read.
    reply.body = settings_.brokenAnswer == "empty" ? "" : "<html>garbage</html>";
    return reply;
  }
  // An empty stallAction stalls every action; otherwise only the named one stalls.
  if (settings_.stallSeconds > 0 &&
      (settings_.stallAction.empty() || settings_.stallAction == action)) {
    reply.stallSeconds = settings_.stallSeconds;
  }
  return reply;
}

void HttpFront::Route() {
  BundleFiles::Route(routes_, settings_.bundleDir);
  routes_.Add(
      "POST", "/index.php/",
      [this](const HttpRequest& request, std::string_view rest) -> std::optional<HttpReply> {
        // A rest such as "login/x" or "Login" is declined, so later routes are tried and the
        // answer may end as 404.
        if (!IsActionName(rest)) return std::nullopt;
        return Action(request, std::string(rest));
      });
  // A device's poll for its push messages, outside the game protocol: the body is the token.
  routes_.AddExact(
      "POST", "/push/poll",
      [this](const HttpRequest& request, std::string_view) -> std::optional<HttpReply> {
        // Polls draw on the same per-address allowance as actions, but are refused with a bare 429
        // instead of the protocol's error block.
        if (!requests_.Take(request.remoteAddress)) {
          HttpReply refused;
          refused.status = 429;
          return refused;
        }
        return Msgpack(handler_->PollPush(request.body));
      });
}

int HttpFront::Bind() {
  return server_->Bind();
}

bool HttpFront::Serve(ActionHandler& handler) {
  handler_ = &handler;
  Route();
  return server_->Serve(routes_);
}

void HttpFront::Stop() {
  server_->Stop();
}

}  // namespace daifugo::gameserver
