/*
 * Answers every complete HTTP request with the same fixed bytes, whatever its path or body. Start
 * binds a loopback port and launches the accept loop, which gives each connection a thread running
 * Serve. Url is useful only after Start has set the port, and Stop ends the accept loop before it
 * joins the connection threads.
 */
#include "TrivialHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace daifugo::bench {
namespace {

constexpr const char kAnswer[] =
    "HTTP/1.1 200 OK\r\nContent-Type: application/x-msgpack\r\nContent-Length: 2\r\n"
    "Connection: keep-alive\r\n\r\n\x81\xa0";

// The body length a request head declares (0 without one).
std::size_t DeclaredLength(const std::string& head) {
  // Two spellings of the name are tried, both 15 characters long; strtoul skips the space before
  // the number.
  for (const char* name : {"Content-Length:", "content-length:"}) {
    const std::size_t at = head.find(name);
    if (at != std::string::npos) return std::strtoul(head.c_str() + at + 15, nullptr, 10);
  }
  return 0;
}

}  // namespace

TrivialHttpServer& TrivialHttpServer::The() {
  static TrivialHttpServer server;
  return server;
}

bool TrivialHttpServer::Start() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left 0, so the kernel picks a free one at bind and getsockname reads it back.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 128) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return false;
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

// With the acceptor joined, no more threads can be added. Each connection thread ends when its
// client closes, so clients must be gone first or the joins block.
void TrivialHttpServer::Stop() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  ::close(listener_);
  const std::lock_guard lock(mutex_);
  for (std::thread& t : connections_) t.join();
}

std::string TrivialHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TrivialHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    // The 100 ms limit lets the loop notice stopping_ when nobody connects.
    if (::poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const std::lock_guard lock(mutex_);
    connections_.emplace_back([fd] { Serve(fd); });
  }
}

void TrivialHttpServer::Serve(int fd) {
  std::string got;
  char buffer[4096];
  for (;;) {
    const std::size_t end = got.find("\r\n\r\n");
    if (end != std::string::npos) {
      // A 120-byte head, the 4-byte separator and a declared length of 80 make 204 bytes; anything
      // beyond them stays in got as the start of the next request.
      const std::size_t whole = end + 4 + DeclaredLength(got.substr(0, end));
      if (got.size() >= whole) {
        got.erase(0, whole);
        if (::send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL) < 0) break;
        continue;
      }
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
}

}  // namespace daifugo::bench
