#pragma once
// Settings of the ad server: the command line over the optional config file ("key = value"
// lines, "#" comments) over the defaults, which hand out every ad network.
//
// Config keys: "reload_time", "result_send_mode", "analytics" (texts sent as they are);
// "banner.CODE", "interstitial.CODE", "movie.CODE" = "PRIORITY [name=value ...]" (one
// network each, in file order; a config that names any network of a kind replaces the
// defaults of that kind); "kestrel.NAME" = "PRIORITY click=URL scheme=SCHEME" (a promoted
// app whose banner is /promo/NAME.png).

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "../gameserver/HttpGuardSettings.h"

namespace daifugo::adserver {

// A promo banner's name: lower-case letters, digits, '_' and '-', at most 64 (a file name).
bool IsPlainName(const std::string& name);

struct AdNetworkEntry {
  std::string code;
  std::string priority;
  std::vector<std::pair<std::string, std::string>> fields;
};

struct PromoEntry {
  std::string name;
  std::string priority;
  std::string clickUrl;
  std::string urlScheme;
};

struct AdServerSettings {
  std::string host = "127.0.0.1";
  int port = 8081;  // 0: any free port, printed at start
  std::string dbPath;
  std::string promoDir;  // the promo banners (daifugo-art's assets/promo by default)
  std::size_t maxBodyBytes = 256 * 1024;

  std::string reloadTime = "30";
  std::string resultSendMode = "0";
  std::string analytics = "0";
  std::vector<AdNetworkEntry> banners;
  std::vector<AdNetworkEntry> interstitials;
  std::vector<AdNetworkEntry> movies;
  std::vector<PromoEntry> promos;

  // Test switches.
  std::string failPath;            // answers HTTP 500 on this path
  bool priorityAsInteger = false;  // "priority" goes out as a MessagePack integer
  int stallSeconds = 0;            // > 0: every answer stops half-way for this long

  AdServerSettings();
  // The settings of the command line (over the config file it names), or the exit code when
  // the program ends here: 0 after --help, 2 with a message for a bad command line.
  static std::variant<AdServerSettings, int> FromCommandLine(int argc, char** argv);
  bool Apply(const std::string& key, const std::string& value);
  bool LoadFile(const std::string& path, std::string* error);
  void FillDefaults(const char* argv0);
  // The guards of the HTTP front the ad server shares with the game server.
  gameserver::HttpGuardSettings HttpGuard() const;
};

}  // namespace daifugo::adserver
