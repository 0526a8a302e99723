#pragma once
// Settings of the game server: the command line over the optional config file ("key = value"
// lines, "#" comments) over the defaults. The test switches are all off by default.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "HttpGuardSettings.h"

namespace daifugo::gameserver {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port, printed at start
  std::string dbPath;
  std::string secretFile;
  std::size_t maxBodyBytes = 1024 * 1024;
  // Actions answered at once, one a core; reading and writing need no thread.
  int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 256u));
  // Limits against clients that would take the service from others.
  int requestTimeoutMs = 5000;  // a whole request (headers and body) arrives within this
  int maxConnections = 4096;    // open connections in all
  int maxConnectionsPerAddress = 16;
  int listenBacklog = 128;
  double requestsPerSecond = 20;  // per address, sustained
  double requestBurst = 60;       // per address, at once
  double accountsPerMinute = 20;  // new accounts per address
  std::string news;
  std::vector<std::string> chatPhrases;         // "chat_messages"; empty: built in
  std::vector<std::string> wordList;            // refused words; empty: built in
  std::size_t pushQueueMax = 32;                // queued push messages kept per token
  std::string versionApp = "1.0.0";             // "define"."version"
  std::map<std::string, std::string> define;    // overrides of "define" values
  std::map<std::string, std::string> switches;  // "system"."switch"
  std::map<std::string, std::string> backward;  // "system"."backward" (date texts)
  std::string bundleDir;  // the asset bundles served under /AssetBundles/ (the build's by default)
  std::map<std::string, std::string> rankings;  // "ranking.<id>.<field>" (RankingCatalog)

  // Test switches.
  std::int64_t clockOffsetSeconds = 0;  // added to "utc_date"
  bool versionUp = false;               // "vup_app" 1
  std::string maintenance;              // non-empty: a maintenance error block with this text
  std::string errorText;                // non-empty: an error block with this text
  int errorStatus = 2;
  int stallSeconds = 0;                   // > 0: the answer body stops half-way for this long
  std::string stallAction;                // empty: every action stalls
  std::vector<std::string> movedTermIds;  // accounts marked as transferred at start
  std::vector<std::string> renewTermIds;  // "get_status" from these devices issues a new id
  // "test.account.<flag>": the devices whose accounts carry the flag (TestSeeds.h).
  std::map<std::string, std::vector<std::string>> accountFlags;
  // "test.notice.<n>" = "title|text": operator notices present from the start.
  std::map<std::string, std::string> notices;
  int lifeNum = 5;                 // hearts of every status answer
  std::string brokenAnswer;        // "empty" or "garbage": every answer body is replaced by that
  bool logRequests = false;        // a line per request on standard output (RequestLog)
  std::uint64_t friendIdSeed = 0;  // > 0: friend ids follow from it, the same on every run
  std::string pushSendDate;        // non-empty: the "send_date" of every invitation sent

  // The guards of the HTTP front.
  HttpGuardSettings HttpGuard() const {
    return {host,           port,
            maxBodyBytes,   requestTimeoutMs,
            maxConnections, maxConnectionsPerAddress,
            listenBacklog,  threads};
  }

  // The settings of the command line (over the config file it names), or the exit code when
  // the program ends here: 0 after --help, 2 with a message for a bad command line.
  static std::variant<ServerSettings, int> FromCommandLine(int argc, char** argv);
  // Applies one "key = value" setting; false for an unknown key or bad value.
  bool Apply(const std::string& key, const std::string& value);
  bool LoadFile(const std::string& path, std::string* error);
  // Fills the database and secret paths left empty with places in the data folder.
  void FillDefaults();

  static std::string DataFolder();
};

}  // namespace daifugo::gameserver
