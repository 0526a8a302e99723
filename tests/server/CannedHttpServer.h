/*
 * The constructor binds a loopback socket and starts one thread, which accepts a connection, reads
 * the request, records its path and body, asks the responder for a reply, sends it and closes the
 * connection before accepting again. The responder thus runs on the server thread, so state it
 * shares with the test needs its own synchronisation. The recorded lists are shared under a mutex,
 * and an atomic stop flag is checked between waits of 20 ms so that destruction can end the
 * thread.
 */
#pragma once
// A loopback HTTP server for client tests that answers each request with a prepared reply:
// any status and body, optionally sent slowly or cut off and held open. One connection at a
// time; every request body is kept for inspection.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace daifugo::testing {

class CannedHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    // > 0: the body goes out one byte at a time with this pause.
    std::chrono::milliseconds byteDelay{0};
    // >= 0: only this many body bytes are sent, then the connection is held open.
    long holdAfterBytes = -1;
    bool sendContentLength = true;
  };
  using Responder = std::function<Reply(const std::string& path, const std::string& body)>;

  explicit CannedHttpServer(Responder responder) : responder_(std::move(responder)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so servers in
    // parallel tests don't collide.
    address.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listen_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~CannedHttpServer() {
    // The thread must have ended before the socket it polls is closed and the members it uses are
    // destroyed.
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  bool WaitReadable(int fd, int milliseconds) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, milliseconds) > 0;
  }

  void Serve() {
    while (!stop_) {
      if (!WaitReadable(listen_, 20)) continue;
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      Handle(client);
      ::close(client);
    }
  }

  bool ReadRequest(int client, std::string* path, std::string* body) {
    std::string data;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    while (std::chrono::steady_clock::now() < deadline && !stop_) {
      // Complete once the headers, the 4-byte blank line and the announced body are in: with
      // headerEnd 100 and a length of 20, at 124 bytes. Without a length header the body counts as
      // empty.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
      if (!WaitReadable(client, 20)) continue;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(n));
      if (headerEnd == std::string::npos &&
          (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        const std::string headers = data.substr(0, headerEnd);
        for (const char* key : {"Content-Length: ", "content-length: "}) {
          const auto at = headers.find(key);
          if (at != std::string::npos) contentLength = std::stoul(headers.substr(at + 16));
        }
      }
    }
    if (headerEnd == std::string::npos) return false;
    // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path is the 2 characters from 5.
    const auto firstSpace = data.find(' ');
    *path = data.substr(firstSpace + 1, data.find(' ', firstSpace + 1) - firstSpace - 1);
    *body = data.substr(headerEnd + 4, contentLength);
    return true;
  }

  // MSG_NOSIGNAL turns a write to a departed client into an error return instead of a SIGPIPE,
  // which would end the test process.
  void Send(int client, const std::string& bytes) {
    ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  void Handle(int client) {
    std::string path, body;
    if (!ReadRequest(client, &path, &body)) return;
    {
      // The lock is released before the responder runs, so a responder may call paths() or
      // bodies() without deadlock and finds the current request already in them.
      std::lock_guard lock(mutex_);
      paths_.push_back(path);
      bodies_.push_back(body);
    }
    const Reply reply = responder_(path, body);
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\n";
    head += "Content-Type: application/x-msgpack\r\nConnection: close\r\n";
    if (reply.sendContentLength)
      head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    Send(client, head + "\r\n");
    // With a 10-byte body and holdAfterBytes 4, Content-Length still says 10 but 4 bytes go out,
    // leaving the client waiting for 6. A value of 0 sends the headers alone.
    const std::size_t limit = reply.holdAfterBytes >= 0
                                  ? std::min(reply.body.size(), std::size_t(reply.holdAfterBytes))
                                  : reply.body.size();
    if (reply.byteDelay.count() > 0) {
      for (std::size_t i = 0; i < limit && !stop_; ++i) {
        Send(client, reply.body.substr(i, 1));
        std::this_thread::sleep_for(reply.byteDelay);
      }
    } else {
      Send(client, reply.body.substr(0, limit));
    }
    if (reply.holdAfterBytes >= 0) {
      // Hold the connection open without sending until the client gives up or the test ends.
      char sink[256];
      while (!stop_) {
        if (WaitReadable(client, 20) && ::recv(client, sink, sizeof sink, 0) <= 0) break;
      }
    }
  }

  Responder responder_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::vector<std::string> paths_;
};

}  // namespace daifugo::testing
