#pragma once
// The anchor of the HTTP benchmarks: the plainest server there is, a thread for every
// connection reading a request (head and Content-Length body) and writing a fixed short
// answer, in this process on a free loopback port. What the game server answers beside it
// in the same run shows the cost of its front and its actions, not of the machine.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace daifugo::bench {

class TrivialHttpServer {
 public:
  static TrivialHttpServer& The();

  bool Start();
  void Stop();
  std::string Url(const std::string& path) const;

 private:
  void AcceptLoop();
  static void Serve(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};

}  // namespace daifugo::bench
