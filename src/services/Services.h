#pragma once
// The implementations of the interfaces a lower subsystem calls of a higher one. The app
// installs them at start-up; until then (and in tests that install nothing) each accessor
// answers with its interface's base class, whose methods give the safe answer.

namespace daifugo::services {

class OnlinePlay;
class GameServer;
class Records;
class Social;
class Screens;
class Ads;

class Services {
 public:
  Services() = delete;

  static OnlinePlay& Online();
  static GameServer& Server();
  static Records& Record();
  static Social& Friends();
  static Screens& Screen();
  static Ads& Ad();

  // Installs one implementation; nullptr puts the safe default back. The caller keeps
  // ownership and uninstalls before the implementation goes.
  static void Install(OnlinePlay* online);
  static void Install(GameServer* server);
  static void Install(Records* records);
  static void Install(Social* social);
  static void Install(Screens* screens);
  static void Install(Ads* ads);
  // True when every interface has an installed implementation (the composition root's duty).
  static bool AllInstalled();
  // Puts every safe default back (tests call it between cases).
  static void UninstallAll();
};

}  // namespace daifugo::services
