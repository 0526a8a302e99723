/*
 * Blocking TCP helpers that play an HTTP client whose source address the caller picks. Post chains
 * the others: it connects, sends a head and body, then reads one answer, while tests wanting
 * partial or malformed requests call the steps themselves. No state is kept between calls, so the
 * caller owns each descriptor from ConnectFrom and must close it.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace daifugo::hostile {
namespace {

sockaddr_in Loopback(const std::string& address, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

// The length sits in the low five bits of the tag: "user" becomes 0xa4 and four bytes. A text of
// 32 bytes or more would spill into the tag bits.
std::string Raw(const std::string& text) {
  std::string out;
  out.push_back(static_cast<char>(0xa0 | text.size()));  // fixraw, < 32 bytes
  out.append(text);
  return out;
}

// Returns -1 when the header is absent. The match is case-sensitive, and the 4 skips the leading
// CRLF plus the colon and space.
int HeaderInt(const std::string& head, const std::string& name) {
  const auto at = head.find("\r\n" + name + ": ");
  return at == std::string::npos ? -1 : std::atoi(head.c_str() + at + name.size() + 4);
}

}  // namespace

int ConnectFrom(const std::string& source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Port 0 lets the kernel pick a free source port, so one address can hold many connections.
  const sockaddr_in from = Loopback(source, 0);
  const sockaddr_in to = Loopback("127.0.0.1", port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would kill the test
    // process with SIGPIPE.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ClosedWithin(int fd, std::chrono::milliseconds wait) {
  const auto until = Clock::now() + wait;
  char byte = 0;
  while (Clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    // Pending data is consumed a byte at a time, so an answer still unread is lost to a later
    // ReadAnswer.
    if (::recv(fd, &byte, 1, 0) <= 0) return true;
  }
  return false;
}

std::string StatusBody(const std::string& termId) {
  // {"user": {"term_id": termId, "ver_app": "1.0.0", "user_os": "1"}}
  std::string body = "\x81";
  body += Raw("user");
  body += "\x83";
  // Keys and values alternate, making the three pairs that 0x83 announces.
  for (const std::string& item :
       {Raw("term_id"), Raw(termId), Raw("ver_app"), Raw("1.0.0"), Raw("user_os"), Raw("1")}) {
    body += item;
  }
  return body;
}

std::string RequestHead(const std::string& action, const std::string& contentLength) {
  return "POST /index.php/" + action + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         "Content-Type: application/x-msgpack\r\nContent-Length: " + contentLength + "\r\n\r\n";
}

HttpAnswer ReadAnswer(int fd, std::chrono::milliseconds wait) {
  const auto until = Clock::now() + wait;
  std::string got;
  HttpAnswer answer;
  while (Clock::now() < until) {
    const auto end = got.find("\r\n\r\n");
    if (end != std::string::npos) {
      const std::string head = got.substr(0, end);
      const int length = HeaderInt(head, "Content-Length");
      // Without a Content-Length the answer never counts as complete, and status stays 0.
      if (length >= 0 && got.size() >= end + 4 + static_cast<std::size_t>(length)) {
        // The status code follows the nine characters of "HTTP/1.1 ".
        answer.status = std::atoi(got.c_str() + 9);
        answer.body = got.substr(end + 4, static_cast<std::size_t>(length));
        answer.closes = head.find("\r\nConnection: close") != std::string::npos;
        return answer;
      }
    }
    pollfd p{fd, POLLIN, 0};
    // The cast rounds down, so the added 1 keeps poll from spinning through the last millisecond.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return answer;
}

bool IsErrorBlock(const std::string& body) {
  // The length tag is part of the search, so "error" inside a longer string does not match.
  return body.find(Raw("error")) != std::string::npos;
}

HttpAnswer Post(const std::string& source, int port, const std::string& action,
                const std::string& body) {
  const int fd = ConnectFrom(source, port);
  HttpAnswer answer;
  if (fd >= 0 && SendAll(fd, RequestHead(action, std::to_string(body.size())) + body)) {
    answer = ReadAnswer(fd, std::chrono::seconds(5));
  }
  if (fd >= 0) ::close(fd);
  return answer;
}

}  // namespace daifugo::hostile
