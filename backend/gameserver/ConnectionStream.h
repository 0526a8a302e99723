#pragma once
// One accepted connection as cpp-httplib reads and writes it, with a deadline for reading the
// whole of each request: a client that trickles its headers or body loses the connection when
// the deadline passes, however often it sends a byte.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>

namespace daifugo::gameserver {

class ConnectionStream : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // `stopping` is asked between short waits, so a stopping server does not wait out a client.
  ConnectionStream(int sock, std::chrono::milliseconds writeTimeout,
                   std::function<bool()> stopping);

  // Reads of the current request fail from `deadline` on.
  void SetReadDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  // Waits until `until` for the first byte of a request; false when none came (or stopping).
  bool WaitForRequest(Clock::time_point until);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return sock_; }

 private:
  // Polls for `events` until `until`; true when they came.
  bool PollUntil(short events, Clock::time_point until) const;

  int sock_;
  std::chrono::milliseconds writeTimeout_;
  std::function<bool()> stopping_;
  Clock::time_point deadline_ = Clock::time_point::max();
  // cpp-httplib reads request lines a byte at a time: reads are served from this buffer.
  char buffer_[4096];
  size_t bufferBegin_ = 0;
  size_t bufferEnd_ = 0;
};

// The numeric address of a socket's peer ("127.0.0.1"), or empty.
std::string PeerAddress(int sock);

}  // namespace daifugo::gameserver
