/*
 * Collects the server's settings from a config file, command-line options and built-in defaults.
 * All keys from the file and the options pass through Apply, which parses a text value into its
 * field and says whether it was acceptable. The order in FromCommandLine sets the precedence: the
 * file first, options over it, and defaults last for the paths still empty.
 */
#include "ServerSettings.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChatPhraseFile.h"
#include "TestSeeds.h"
#include "cli/CommandLine.h"
#include "cli/NumberIn.h"
#include "wire/GameServerDate.h"

namespace daifugo::gameserver {
namespace {

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The whole text must be the number: "80x", "" and "+80" are refused. Callers trim first, since
// surrounding blanks would fail as well. *out is untouched on failure.
template <typename T>
bool ParseNumber(const std::string& text, T* out) {
  T value{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  *out = value;
  return true;
}

template <typename T>
bool ParsePositive(const std::string& text, T* out) {
  T value{};
  // Written as a negated comparison so that a NaN, which from_chars accepts for floating-point
  // types, is refused along with zero and negatives.
  if (!ParseNumber(text, &value) || !(value > 0)) return false;
  *out = value;
  return true;
}

bool ParseBool(const std::string& text, bool* out) {
  if (text == "1" || text == "true" || text == "on") {
    *out = true;
  } else if (text == "0" || text == "false" || text == "off") {
    *out = false;
  } else {
    return false;
  }
  return true;
}

// Empty items vanish: "a, ,b" gives a and b, and an empty value gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // Searching backwards from position 0 can match only at the start, so the rest of the text is
  // not scanned.
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Returns false for an unknown key as well as for a bad value. Many branches assign before they
// check, as with port, which may hold 70000 after a refusal; settings must therefore be dropped
// once Apply fails, as FromCommandLine does. A repeated key replaces the earlier value.
bool ServerSettings::Apply(const std::string& key, const std::string& value) {
  // The comma form assigns first and then returns the part after the comma, here whether the value
  // was non-empty.
  if (key == "host") return host = value, !value.empty();
  if (key == "port") return ParseNumber(value, &port) && port >= 0 && port <= 65535;
  if (key == "db") return dbPath = value, !value.empty();
  if (key == "secret_file") return secretFile = value, !value.empty();
  if (key == "max_body_bytes") return ParseNumber(value, &maxBodyBytes) && maxBodyBytes > 0;
  if (key == "threads") return ParseNumber(value, &threads) && threads > 0 && threads <= 256;
  if (key == "request_timeout_ms") return ParsePositive(value, &requestTimeoutMs);
  if (key == "max_connections") return ParsePositive(value, &maxConnections);
  if (key == "max_connections_per_address") return ParsePositive(value, &maxConnectionsPerAddress);
  if (key == "listen_backlog") return ParsePositive(value, &listenBacklog);
  if (key == "requests_per_second") return ParsePositive(value, &requestsPerSecond);
  if (key == "request_burst") return ParsePositive(value, &requestBurst);
  if (key == "accounts_per_minute") return ParsePositive(value, &accountsPerMinute);
  if (key == "news") return news = value, true;
  if (key == "chat_phrases") {
    // The value names a source to read, and the current phrases are replaced only when reading
    // succeeds. The word list below works the same way.
    std::optional<std::vector<std::string>> phrases = ReadChatPhrases(value);
    if (phrases) chatPhrases = std::move(*phrases);
    return phrases.has_value();
  }
  if (key == "push_queue_max") return ParsePositive(value, &pushQueueMax);
  if (key == "word_list") {
    std::optional<std::vector<std::string>> words = ReadLineList(value);
    if (words) wordList = std::move(*words);
    return words.has_value();
  }
  if (key == "bundle_dir") return bundleDir = value, true;
  if (key == "version") return versionApp = value, true;
  // The number given to substr is the length of the prefix and must change with it: "define." has
  // 7 characters, so "define.x" is stored under "x".
  if (StartsWith(key, "define.")) return define[key.substr(7)] = value, true;
  if (StartsWith(key, "switch.")) return switches[key.substr(7)] = value, true;
  if (StartsWith(key, "backward.")) return backward[key.substr(9)] = value, true;
  if (StartsWith(key, "ranking.")) return rankings[key.substr(8)] = value, true;
  if (key == "test.clock_offset_seconds") return ParseNumber(value, &clockOffsetSeconds);
  if (key == "test.version_up") return ParseBool(value, &versionUp);
  if (key == "test.maintenance") return maintenance = value, true;
  if (key == "test.error_text") return errorText = value, true;
  if (key == "test.error_status") return ParseNumber(value, &errorStatus);
  if (key == "test.stall_seconds") return ParseNumber(value, &stallSeconds) && stallSeconds >= 0;
  if (key == "test.stall_action") return stallAction = value, true;
  if (key == "test.friend_id_seed") return ParseNumber(value, &friendIdSeed);
  if (key == "test.push_send_date") {
    pushSendDate = value;
    return engine::net::wire::GameServerDate::Parse(value).has_value();
  }
  if (key == "test.log_requests") return ParseBool(value, &logRequests);
  if (key == "test.moved_term_ids") return movedTermIds = SplitList(value), true;
  if (key == "test.renew_term_ids") return renewTermIds = SplitList(value), true;
  if (StartsWith(key, "test.account.")) {
    const std::string flag = key.substr(13);
    // The flag is checked before the map is indexed, so an unknown flag leaves no empty entry
    // behind.
    return TestSeeds::IsAccountFlag(flag) && (accountFlags[flag] = SplitList(value), true);
  }
  if (StartsWith(key, "test.notice.")) {
    // A notice without a '|' is refused and not stored.
    return value.find('|') != std::string::npos && (notices[key.substr(12)] = value, true);
  }
  if (key == "test.life_num") return ParseNumber(value, &lifeNum) && lifeNum >= 0;
  if (key == "test.broken_answer") {
    brokenAnswer = value;
    return value.empty() || value == "empty" || value == "garbage";
  }
  return false;
}

// Stops at the first bad line and names it as path:line. Lines applied before it stay applied, so
// the object is not usable after a failure.
bool ServerSettings::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read config file " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so that the number matches what an editor shows.
    ++number;
    line = Trim(line);
    // A '#' starts a comment only at the beginning of a line; after a value it is part of that
    // value.
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' splits the line, so a value may contain more of them: "define.a = b=c"
    // stores "b=c".
    const auto equals = line.find('=');
    if (equals == std::string::npos ||
        !Apply(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)))) {
      *error = path + ":" + std::to_string(number) + ": bad setting";
      return false;
    }
  }
  return true;
}

// Gives either complete settings or the exit status with which the program should end.
std::variant<ServerSettings, int> ServerSettings::FromCommandLine(int argc, char** argv) {
  CLI::App app(
      "The game server. The data folder is $DAIFUGO_DATA_DIR, else ~/.local/share/daifugo.",
      "daifugo-gameserver");
  cli::CommandLine::Prepare(app);
  // Options are held here during parsing and applied later, because the config file's path is
  // known only once the whole command line has been read.
  std::map<std::string, std::string> given;
  auto setting = [&app, &given](const std::string& option, const std::string& key,
                                const std::string& help) {
    return app.add_option_function<std::string>(
        option, [&given, key](const std::string& value) { given[key] = value; }, help);
  };
  setting("--host", "host", "address to listen on (default 127.0.0.1)");
  setting("--port", "port", "port (default 8080; 0 picks a free port)")
      ->transform(cli::NumberIn<int>(0, 65535));
  setting("--db", "db", "SQLite database (default: <data folder>/gameserver/gameserver.db)");
  setting("--secret-file", "secret_file",
          "relay ticket secret (default: <data folder>/gameserver/secret; generated once when "
          "missing)");
  std::string config;
  app.add_option("--config", config, "settings as key = value lines");
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return *exit;
  ServerSettings settings;
  std::string error;
  if (!config.empty() && !settings.LoadFile(config, &error)) {
    return cli::CommandLine::Refuse(app, error);
  }
  // Applied after the file, so "--port 9000" wins over "port = 8000" in the config.
  for (const auto& [key, value] : given) {
    if (!settings.Apply(key, value)) {
      return cli::CommandLine::Refuse(app, "bad value for " + key + ": " + value);
    }
  }
  settings.FillDefaults();
  return settings;
}

std::string ServerSettings::DataFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* dir = std::getenv("DAIFUGO_DATA_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  const char* home = std::getenv("HOME");
  // Without HOME the folder is taken relative to the current directory.
  return std::string(home != nullptr ? home : ".") + "/.local/share/daifugo";
}

// Must run after all settings are applied, since an empty path is what marks a setting as not
// given. Running it earlier would not break later values, but a bundle_dir set to empty in the
// file would then stay empty.
void ServerSettings::FillDefaults() {
  const std::string folder = DataFolder() + "/gameserver";
  if (dbPath.empty()) dbPath = folder + "/gameserver.db";
#ifdef DAIFUGO_DEFAULT_BUNDLE_DIR
  if (bundleDir.empty()) bundleDir = DAIFUGO_DEFAULT_BUNDLE_DIR;
#endif
  if (secretFile.empty()) secretFile = folder + "/secret";
}

}  // namespace daifugo::gameserver
