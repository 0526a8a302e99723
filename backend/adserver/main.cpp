// daifugo-adserver: the local ad server for local play and tests.
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "../gameserver/ServeUntilSignal.h"
#include "AdResultStore.h"
#include "AdServerFront.h"
#include "AdServerSettings.h"

namespace {

int Run(const daifugo::adserver::AdServerSettings& settings) {
  // Comes before the store and the front are built, as a new thread inherits the signal mask of
  // the thread that starts it.
  const sigset_t signals = daifugo::gameserver::BlockStopSignals();
  // The results database and its folder are the server's alone.
  ::umask(S_IRWXG | S_IRWXO);

  // A bare file name has an empty parent path, and then there is no folder to create.
  const std::filesystem::path parent = std::filesystem::path(settings.dbPath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  daifugo::adserver::AdResultStore store(settings.dbPath);
  daifugo::adserver::AdServerFront front(settings, store);
  // With port 0 in the settings the port really bound differs from the one asked for, so the
  // result is what gets passed on; 0 here means no port was bound.
  const int port =
      daifugo::gameserver::BindFirst("daifugo-adserver", front, settings.host, settings.port);
  if (port == 0) return 1;
  return daifugo::gameserver::ServeUntilSignal("daifugo-adserver", front, signals, settings.host,
                                               port, [&] { return front.Serve(); });
}

}  // namespace

int main(int argc, char** argv) {
  const auto settings = daifugo::adserver::AdServerSettings::FromCommandLine(argc, argv);
  // The command line already ended the program: its exit code goes out unchanged.
  if (const int* exit = std::get_if<int>(&settings)) return *exit;
  // A failure while opening the folder, the database or the front ends as one line on stderr and
  // exit code 1.
  try {
    return Run(std::get<daifugo::adserver::AdServerSettings>(settings));
  } catch (const std::exception& e) {
    std::cerr << "daifugo-adserver: " << e.what() << "\n";
    return 1;
  }
}
