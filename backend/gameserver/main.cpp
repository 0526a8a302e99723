// daifugo-gameserver: the game's HTTP server for local play and tests.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "AccountStore.h"
#include "ActionHandler.h"
#include "HttpFront.h"
#include "RelayTicket.h"
#include "SecretStore.h"
#include "ServeUntilSignal.h"
#include "ServerSettings.h"
#include "TestSeeds.h"

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerFile = fs::perms::owner_read | fs::perms::owner_write;

bool OpenToOthers(const fs::path& path) {
  std::error_code error;
  const fs::perms perms = fs::status(path, error).permissions();
  return !error && (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none;
}

// The database holds every device id, which is the account's credential: the files the server
// makes are its owner's only, and files made looser before are tightened with a warning.
void Tighten(const fs::path& path, fs::perms perms) {
  if (!fs::exists(path) || !OpenToOthers(path)) return;
  std::cerr << "daifugo-gameserver: warning: " << path.string()
            << " was open to other users; making it owner-only\n";
  fs::permissions(path, perms);
}

void MakeParentFolder(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent);
}

void TightenDatabase(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) Tighten(path + suffix, kOwnerFile);
}

// "YYYY-MM-DD HH:MM:SS" of now, the server's local time.
std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

int Run(const daifugo::gameserver::ServerSettings& settings) {
  const sigset_t signals = daifugo::gameserver::BlockStopSignals();
  daifugo::gameserver::HttpFront front(settings);
  const int port =
      daifugo::gameserver::BindFirst("daifugo-gameserver", front, settings.host, settings.port);
  if (port == 0) return 1;

  MakeParentFolder(settings.dbPath);
  TightenDatabase(settings.dbPath);
  daifugo::gameserver::AccountStore store(settings.dbPath);
  daifugo::gameserver::TestSeeds::AtStart(store, settings, LocalTimeText());
  const std::string secret = daifugo::gameserver::SecretStore::LoadOrCreate(settings.secretFile);
  daifugo::gameserver::ActionHandler handler(store, settings,
                                             daifugo::gameserver::RelayTicket::Signer(secret));
  return daifugo::gameserver::ServeUntilSignal("daifugo-gameserver", front, signals, settings.host,
                                               port, [&] { return front.Serve(handler); });
}

}  // namespace

int main(int argc, char** argv) {
  // Everything the server writes (folders, database, secret) is for its owner only.
  ::umask(S_IRWXG | S_IRWXO);
  const auto settings = daifugo::gameserver::ServerSettings::FromCommandLine(argc, argv);
  if (const int* exit = std::get_if<int>(&settings)) return *exit;
  try {
    return Run(std::get<daifugo::gameserver::ServerSettings>(settings));
  } catch (const std::exception& e) {
    std::cerr << "daifugo-gameserver: " << e.what() << "\n";
    return 1;
  }
}
