#pragma once
// The backends' HTTP server, driven by events: connections are capped per client address and
// in all, and each costs a socket and a little memory, never a thread, while it waits for its
// client (see HttpConnection). `threads` event loops, one thread each, share the connections
// out as they are accepted; a route runs on the loop that read its request, so at most that
// many answers are made at once, and a slow client keeps none of them. A loop of its own per
// thread keeps the threads from contending for one queue of events. The listening socket is bound
// without SO_REUSEPORT, so a second server on the same port fails to start instead of sharing it.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionCounter.h"
#include "HttpConnection.h"
#include "HttpGuardSettings.h"
#include "HttpRoutes.h"

namespace daifugo::gameserver {

class GuardedServer {
 public:
  // `refusal` is the answer body to a request refused before it was read.
  GuardedServer(HttpGuardSettings settings, std::function<std::string()> refusal);
  ~GuardedServer();
  GuardedServer(const GuardedServer&) = delete;
  GuardedServer& operator=(const GuardedServer&) = delete;

  // Binds to the settings' host and port; returns the bound port, or -1.
  int Bind();
  // Serves `routes` until Stop; returns false when serving failed.
  bool Serve(const HttpRoutes& routes);
  // Safe from any thread: no new connection is taken, idle ones close, and answers being made
  // are written first (for at most a few seconds).
  void Stop();

 private:
  void Accept();
  void Admit(boost::asio::ip::tcp::socket socket);
  void Remember(const std::shared_ptr<HttpConnection>& connection);
  void CloseAll();

  // The connections' shared parts outlive the event loop, whose end ends the connections.
  HttpContext context_;
  std::size_t maxConnections_;
  std::unique_ptr<ConnectionCounter> connections_;
  std::mutex openMutex_;
  std::vector<std::weak_ptr<HttpConnection>> open_;
  std::size_t openAfterSweep_ = 0;
  using Loop = boost::asio::io_context;
  using KeepRunning = boost::asio::executor_work_guard<Loop::executor_type>;
  std::vector<std::unique_ptr<Loop>> loops_;  // the first one also accepts
  std::vector<KeepRunning> keepRunning_;
  std::size_t nextLoop_ = 0;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer acceptPause_;
  std::mutex stopMutex_;
  std::condition_variable stopped_;
  bool serving_ = false;
  bool done_ = false;
  std::thread stopper_;
};

}  // namespace daifugo::gameserver
