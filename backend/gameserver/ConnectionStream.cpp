/*
 * Puts a socket behind the HTTP library's stream interface, with the waiting done by poll.
 * Incoming bytes pass through a small buffer that is refilled from the socket only once it is
 * empty; bytes left in it count as readable without a wait, even after the deadline. PollUntil
 * bounds the waits in both directions: reads share one fixed deadline until it is set again, while
 * each write gets the whole timeout anew.
 */
#include "ConnectionStream.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace daifugo::gameserver {
namespace {

// Waits are cut into slices this long, so that a stop is noticed soon.
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

using AddressGetter = int (*)(int, sockaddr*, socklen_t*);

void Describe(int sock, AddressGetter get, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ip.clear();
  port = 0;
  if (get(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return;
  }
  ip = host;
  port = std::atoi(service);
}

}  // namespace

std::string PeerAddress(int sock) {
  std::string ip;
  int port = 0;
  Describe(sock, ::getpeername, ip, port);
  return ip;
}

ConnectionStream::ConnectionStream(int sock, std::chrono::milliseconds writeTimeout,
                                   std::function<bool()> stopping)
    : sock_(sock), writeTimeout_(writeTimeout), stopping_(std::move(stopping)) {}

bool ConnectionStream::PollUntil(short events, Clock::time_point until) const {
  for (;;) {
    // A stop ends waits for a request, never the writing of an answer already made.
    if (events == POLLIN && stopping_()) return false;
    const auto now = Clock::now();
    if (now >= until) return false;
    const auto wait = std::min<Clock::duration>(until - now, kWaitSlice);
    pollfd p{sock_, events, 0};
    // Rounded up: a remainder of 0.4 ms cut to 0 would make poll return at once and the loop spin
    // until the deadline.
    const int ready =
        ::poll(&p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    // An error or hang-up on the socket also counts as ready; the recv or send that follows
    // reports it.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool ConnectionStream::WaitForRequest(Clock::time_point until) {
  return bufferBegin_ < bufferEnd_ || PollUntil(POLLIN, until);
}

bool ConnectionStream::is_readable() const {
  return bufferBegin_ < bufferEnd_ || PollUntil(POLLIN, deadline_);
}

bool ConnectionStream::is_writable() const {
  return PollUntil(POLLOUT, Clock::now() + writeTimeout_);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (bufferBegin_ == bufferEnd_) {
    if (!PollUntil(POLLIN, deadline_)) return -1;
    const ssize_t got = ::recv(sock_, buffer_, sizeof buffer_, 0);
    if (got <= 0) return got;
    bufferBegin_ = 0;
    bufferEnd_ = static_cast<size_t>(got);
  }
  // May give less than asked: with 10 bytes buffered and 100 wanted it returns 10, and the next
  // call refills.
  const size_t n = std::min(size, bufferEnd_ - bufferBegin_);
  std::memcpy(ptr, buffer_ + bufferBegin_, n);
  bufferBegin_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  // With this flag a closed peer gives an error here rather than a SIGPIPE, which by default ends
  // the process.
  return ::send(sock_, ptr, size, MSG_NOSIGNAL);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  Describe(sock_, ::getpeername, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  Describe(sock_, ::getsockname, ip, port);
}

}  // namespace daifugo::gameserver
