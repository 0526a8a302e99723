// daifugo-adserver: the local ad server for local play and tests.
#include <pthread.h>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "AdResultStore.h"
#include "AdServerFront.h"
#include "AdServerSettings.h"

namespace {

int Run(const daifugo::adserver::AdServerSettings& settings) {
  // Signals are taken by one waiting thread, so that the server stops in an orderly way.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const std::filesystem::path parent = std::filesystem::path(settings.dbPath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  daifugo::adserver::AdResultStore store(settings.dbPath);
  daifugo::adserver::AdServerFront front(settings, store);
  const int port = front.Bind();
  if (port <= 0) {
    std::cerr << "daifugo-adserver: cannot listen on " << settings.host << ":" << settings.port
              << "\n";
    return 1;
  }
  std::cout << "daifugo-adserver listening on " << settings.host << ":" << port << std::endl;
  std::thread waiter([&front, signals] {
    int received = 0;
    sigwait(&signals, &received);
    front.Stop();
  });
  const bool served = front.Serve();
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  std::cout << "daifugo-adserver stopped" << std::endl;
  return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  std::string error;
  const auto settings =
      daifugo::adserver::AdServerSettings::FromCommandLine(argc, argv, &help, &error);
  if (help) {
    std::cout << daifugo::adserver::AdServerSettings::Usage();
    return 0;
  }
  if (!settings) {
    std::cerr << "daifugo-adserver: " << error << "\n"
              << daifugo::adserver::AdServerSettings::Usage();
    return 2;
  }
  try {
    return Run(*settings);
  } catch (const std::exception& e) {
    std::cerr << "daifugo-adserver: " << e.what() << "\n";
    return 1;
  }
}
