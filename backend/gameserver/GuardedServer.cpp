#include "GuardedServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "ConnectionStream.h"

namespace daifugo::gameserver {
namespace {

using Clock = ConnectionStream::Clock;

// A connection may wait this long between its requests.
constexpr auto kKeepAliveIdle = std::chrono::seconds(1);
constexpr auto kWriteTimeout = std::chrono::seconds(5);
constexpr std::size_t kMaxLengthDigits = 19;
constexpr const char* kContentType = "application/x-msgpack";

// Set while a connection's request is handled, on its own thread: the answer was made before
// the body was read, so the connection cannot carry another request.
thread_local bool closeAfterAnswer = false;

void CloseSocket(int sock) {
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

bool IsDecimalLength(const std::string& text) {
  if (text.empty() || text.size() > kMaxLengthDigits) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool DeclaresAcceptableBody(const httplib::Request& request, std::size_t maxBytes) {
  if (request.has_header("Transfer-Encoding")) return false;
  if (request.get_header_value_count("Content-Length") != 1) return false;
  const std::string length = request.get_header_value("Content-Length");
  return IsDecimalLength(length) && std::stoull(length) <= maxBytes;
}

GuardedServer::GuardedServer(HttpGuardSettings settings, std::function<std::string()> refusal)
    : settings_(std::move(settings)),
      refusal_(std::move(refusal)),
      connections_(static_cast<std::size_t>(settings_.maxConnectionsPerAddress),
                   static_cast<std::size_t>(settings_.maxConnections)) {
  set_payload_max_length(settings_.maxBodyBytes);
  set_tcp_nodelay(true);  // headers and body leave at once, no delayed-ACK stall
  set_socket_options([this](socket_t sock) {
    // SO_REUSEADDR lets a restart bind past old connections; without SO_REUSEPORT the port
    // still belongs to one listener only.
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening_ = sock;
  });
  set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    return Screen(request, response);
  });
}

int GuardedServer::Bind() {
  const int port = settings_.port == 0
                       ? bind_to_any_port(settings_.host)
                       : (bind_to_port(settings_.host, settings_.port) ? settings_.port : -1);
  // cpp-httplib listens with a backlog of 5; listening again only changes the backlog.
  if (port > 0 && ::listen(listening_, settings_.listenBacklog) != 0) return -1;
  return port;
}

httplib::Server::HandlerResponse GuardedServer::Screen(const httplib::Request& request,
                                                       httplib::Response& response) {
  const bool declaresBody = request.method == "POST" || request.has_header("Content-Length") ||
                            request.has_header("Transfer-Encoding");
  if (!declaresBody || DeclaresAcceptableBody(request, settings_.maxBodyBytes)) {
    return HandlerResponse::Unhandled;
  }
  // Refused from the header: the body is never read, so the connection ends with the answer.
  closeAfterAnswer = true;
  response.status = 200;
  response.set_header("Connection", "close");
  response.set_content(refusal_(), kContentType);
  return HandlerResponse::Handled;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  const std::optional<ConnectionCounter::Lease> lease = connections_.Open(PeerAddress(sock));
  if (!lease) {
    CloseSocket(sock);
    return false;
  }
  ConnectionStream stream(sock, kWriteTimeout, [this] { return Stopping(); });
  const auto requestTime = std::chrono::milliseconds(settings_.requestTimeoutMs);
  // The first request is due whole from the accept, later ones from their first byte.
  auto waitUntil = Clock::now() + requestTime;
  bool first = true;
  bool served = true;
  while (stream.WaitForRequest(waitUntil)) {
    stream.SetReadDeadline(first ? waitUntil : Clock::now() + requestTime);
    closeAfterAnswer = false;
    bool closed = false;
    served = process_request(stream, Stopping(), closed, nullptr);
    if (!served || closed || closeAfterAnswer || Stopping()) break;
    first = false;
    waitUntil = Clock::now() + kKeepAliveIdle;
  }
  CloseSocket(sock);
  return served;
}

}  // namespace daifugo::gameserver
