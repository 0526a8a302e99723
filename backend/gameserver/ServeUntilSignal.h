#pragma once
// The life of an HTTP backend program: the port is bound before anything else is made (a
// second server on a taken port stops there, having touched no file), SIGINT and SIGTERM are
// taken by one waiting thread so that the server stops in an orderly way, SIGPIPE is ignored,
// the bound port is printed as "NAME listening on HOST:PORT" once the server is ready (tests
// and scripts read it) and "NAME stopped" at the end. Front is any server with Bind() -> port
// and a thread-safe Stop().

#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <thread>

namespace daifugo::gameserver {

// Blocks the stop signals in the calling thread (and the threads it starts afterwards).
inline sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  return signals;
}

// Binds the front; the bound port, or 0 after saying why on standard error.
template <class Front>
int BindFirst(const std::string& name, Front& front, const std::string& host, int requestedPort) {
  const int port = front.Bind();
  if (port > 0) return port;
  std::cerr << name << ": cannot listen on " << host << ":" << requestedPort << "\n";
  return 0;
}

// Runs `serve` (which returns whether serving went well) until a stop signal stops the
// bound front; the program's exit status.
template <class Front, class Serve>
int ServeUntilSignal(const std::string& name, Front& front, const sigset_t& signals,
                     const std::string& host, int port, Serve serve) {
  std::cout << name << " listening on " << host << ":" << port << std::endl;
  std::thread waiter([&front, signals] {
    int received = 0;
    sigwait(&signals, &received);
    front.Stop();
  });
  const bool served = serve();
  // Serving may also end without a signal; wake the waiter then.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  std::cout << name << " stopped" << std::endl;
  return served ? 0 : 1;
}

}  // namespace daifugo::gameserver
