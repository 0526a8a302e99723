#pragma once
// The implementations of the interfaces a lower subsystem calls of a higher one. The app
// installs them at start-up (CompositionRoot); until then, and in tests that install nothing,
// each accessor answers with the interface's Absent class: its safe answers, and a log line
// for each duty it cannot do.

#include <string>
#include <vector>

namespace daifugo::services {

class OnlinePlay;
class GameServer;
class Records;
class Social;
class Screens;
class Ads;
class PushNotifications;
class MusicTracks;
class CallTable;

class Services {
 public:
  Services() = delete;

  static OnlinePlay& Online();
  static GameServer& Server();
  static Records& Record();
  static Social& Friends();
  static Screens& Screen();
  static Ads& Ad();
  static PushNotifications& Notifications();
  static MusicTracks& Music();
  static CallTable& Calls();

  // Installs one implementation; nullptr puts the absent class back. The caller keeps
  // ownership and uninstalls before the implementation goes.
  static void Install(OnlinePlay* online);
  static void Install(GameServer* server);
  static void Install(Records* records);
  static void Install(Social* social);
  static void Install(Screens* screens);
  static void Install(Ads* ads);
  static void Install(PushNotifications* notifications);
  static void Install(MusicTracks* music);
  static void Install(CallTable* calls);
  // The interfaces without an installed implementation, by name (the composition root installs
  // them all).
  static std::vector<std::string> Uninstalled();
  // Puts every absent class back (tests call it between cases).
  static void UninstallAll();
};

}  // namespace daifugo::services
