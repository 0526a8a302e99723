/*
 * Builds the relay's settings in layers: the defaults of a fresh RelayConfig, then the config
 * file, then the command line, each overwriting the one before. The command line is parsed first,
 * as it names the file, but its values are only collected as text and applied after the file's.
 * Both sources go through Apply and so share keys and ranges. Errors travel as text, with an empty
 * string for success, and the first one ends the reading. The checks that need the final values,
 * the port range and the secret, come last.
 */
#include "RelayConfig.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "cli/CommandLine.h"
#include "cli/NumberIn.h"
#include "wire/WireLimits.h"

namespace daifugo::relay {
namespace {

constexpr std::size_t kMaxSecretBytes = 4096;
constexpr std::size_t kMinSecretLength = 16;

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// A setting that is a number within a range, by its key.
struct NumberSetting {
  const char* key;
  // A pointer to member lets one loop store into whichever field the row names.
  std::uint32_t RelayConfig::*field;
  // Both bounds are themselves allowed values.
  std::uint32_t lowest;
  std::uint32_t highest;
  const char* help;
};

constexpr auto kMostPorts =
    static_cast<std::uint32_t>(engine::net::wire::WireLimits::kMaxRelayPorts);

// A row is all a number setting needs: AddSettings makes its option from it, and Apply its range
// check and assignment. The port and the thread slice stay outside, as one is stored in 16 bits
// and the other has a gap in its range. The number in brackets is help text only and sets nothing.
constexpr NumberSetting kNumbers[] = {
    {"port-count", &RelayConfig::portCount, 1, kMostPorts, "consecutive ports listened on (1)"},
    {"list-interval-ms", &RelayConfig::listIntervalMs, 0, 10'000,
     "pace of a lobby's room-list changes (100)"},
    {"max-users", &RelayConfig::maxUsers, 1, 1'000'000, "users at once (2000)"},
    {"peer-timeout-ms", &RelayConfig::peerTimeoutMs, 100, 600'000,
     "a silent peer is dropped after this (10000)"},
    {"hello-timeout-ms", &RelayConfig::helloTimeoutMs, 100, 600'000,
     "a connection introduces itself within this (5000)"},
    {"handshake-timeout-ms", &RelayConfig::handshakeTimeoutMs, 100, 600'000,
     "an unfinished handshake ends after this (2000)"},
    {"max-pending-peers", &RelayConfig::maxPendingPeers, 1, 1024,
     "slots a port keeps for peers not yet admitted (256)"},
    {"max-pending-per-address", &RelayConfig::maxPendingPerAddress, 1, 1024,
     "of those, from one address (16)"},
    {"messages-per-second", &RelayConfig::messagesPerSecond, 1, 1'000'000,
     "a connection's sustained rate (200)"},
    {"message-burst", &RelayConfig::messageBurst, 1, 1'000'000,
     "frames a connection may send at once (1000)"},
    {"max-rooms-per-lobby", &RelayConfig::maxRoomsPerLobby, 1, 4096, "rooms in one lobby (4096)"},
    {"max-lobbies", &RelayConfig::maxLobbies, 1, 65536, "lobbies at once (256)"},
};
constexpr std::uint32_t kHighestPort = 65535;
// The kernel takes slices from 0.1 to 100 ms; 0 keeps its default.
constexpr std::uint32_t kShortestSlice = 100;
constexpr std::uint32_t kLongestSlice = 100'000;
// The settings of text, by their keys, with what they are.
constexpr std::pair<const char*, const char*> kTexts[] = {
    {"host", "the address to listen on (default 127.0.0.1)"},
    {"secret-file", "the file of the secret shared with the game server (owner-only)"},
    {"app-id", "the networking application id clients give (default daifugo)"},
    {"regions", "the regions offered, by commas (default JP)"}};

std::optional<std::uint32_t> ParseNumber(std::string_view text, std::uint32_t min,
                                         std::uint32_t max) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number. For "10x" parsing stops at the x, short of the end, and the
  // text is refused; an empty text, a sign, a leading space or a value beyond 32 bits gives an
  // error code.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

// Refuses the gap from 1 to 99. The upper end is not tested here, so callers run ParseNumber with
// the longest slice first.
bool IsSlice(std::uint32_t us) {
  return us == 0 || us >= kShortestSlice;
}

// Blank items are dropped: "JP, ,US" gives JP and US, and a text of commas alone gives an empty
// list.
std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> items;
  std::stringstream stream{std::string(text)};
  for (std::string item; std::getline(stream, item, ',');) {
    item = Trim(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// Applies one setting; returns an error message or "".
std::string Apply(RelayConfig& config, std::string_view key, std::string_view value) {
  const std::string bad = "bad value for " + std::string(key) + ": " + std::string(value);
  // A key found in the table returns from inside the loop, so the chain below sees only the
  // remaining keys.
  for (const NumberSetting& setting : kNumbers) {
    if (key != setting.key) continue;
    const auto n = ParseNumber(value, setting.lowest, setting.highest);
    if (!n) return bad;
    config.*setting.field = *n;
    return {};
  }
  if (key == "port") {
    const auto n = ParseNumber(value, 1, kHighestPort);
    if (!n) return bad;
    config.port = static_cast<std::uint16_t>(*n);
  } else if (key == "thread-slice-us") {
    const auto n = ParseNumber(value, 0, kLongestSlice);
    if (!n) return bad;
    // A value such as 50 passes the range above and is caught here, with a message that names the
    // gap.
    if (!IsSlice(*n)) return "thread-slice-us must be 0 or from 100 to 100000";
    config.threadSliceUs = *n;
  } else if (key == "host") {
    config.host = std::string(value);
  } else if (key == "secret-file") {
    config.secretFile = std::string(value);
  } else if (key == "app-id") {
    config.appId = std::string(value);
  } else if (key == "regions") {
    // The list replaces the default regions; it does not add to them.
    config.regions = SplitList(value);
  } else if (key == "verbose") {
    // Any text other than these two, "yes" included, turns logging off without an error.
    config.verbose = value == "1" || value == "true";
  } else {
    // An unknown key is an error, so a misspelt line in the config file stops the start and does
    // not pass unnoticed.
    return "unknown setting: " + std::string(key);
  }
  return {};
}

// Settings are applied as they are read, so the last line of a repeated key wins. An error leaves
// the earlier lines applied, which does no harm because the caller then gives up the whole config.
std::string LoadConfigFile(RelayConfig& config, const std::string& path) {
  std::ifstream in(path);
  if (!in) return "cannot read config file " + path;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the file.
    ++lineNumber;
    const std::string text = Trim(line);
    // A # starts a comment only at the beginning of a line; after a value it is part of that
    // value.
    if (text.empty() || text[0] == '#') continue;
    // Splits at the first equals sign, so a value may hold more of them: "secret-file = /a=b"
    // gives "/a=b".
    const auto eq = text.find('=');
    if (eq == std::string::npos) return path + ":" + std::to_string(lineNumber) + ": no '='";
    if (auto e = Apply(config, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1))); !e.empty()) {
      return path + ":" + std::to_string(lineNumber) + ": " + e;
    }
  }
  return {};
}

// Modes 600 and 400 pass, 640 does not. A file whose status cannot be read counts as open to
// others and is refused.
bool IsOwnerOnly(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The secret is the file's first line without trailing spaces or carriage return: the game
// server reads the file it writes the same way, so both always agree on it.
std::string LoadSecret(RelayConfig& config) {
  if (config.secretFile.empty()) return "no secret: pass --secret-file PATH";
  std::error_code error;
  const auto size = std::filesystem::file_size(config.secretFile, error);
  std::ifstream in(config.secretFile, std::ios::binary);
  if (error || !in) return "cannot read secret file " + config.secretFile;
  if (!IsOwnerOnly(config.secretFile)) {
    return "secret file " + config.secretFile +
           " may be read by other users; make it owner-only (chmod 600)";
  }
  // Tested before the line is read, as a file without line breaks would otherwise be loaded whole.
  if (size > kMaxSecretBytes) return "secret file too large";
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // The length is taken after trimming: 16 bytes pass, 15 do not. An empty file ends here too,
  // since getline leaves the line empty.
  if (line.size() < kMinSecretLength) return "secret file holds no usable secret";
  config.secret = std::move(line);
  return {};
}

// The command line's settings as (key, value) in the order of the keys.
using Given = std::vector<std::pair<std::string, std::string>>;

// The callback runs later, during parsing, so it copies the key, which may be a temporary of the
// caller. It refers to the list, which must therefore outlive the parse.
void AddSetting(CLI::App& app, Given& given, const std::string& key, const std::string& help) {
  app.add_option_function<std::string>(
         "--" + key, [&given, key](const std::string& value) { given.emplace_back(key, value); },
         help)
      ->type_name("VALUE");
}

// Makes the same test as Apply, so that a bad slice is refused while parsing. A slice from the
// config file does not pass here and is caught by Apply alone.
CLI::Validator SliceCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto n = ParseNumber(text, 0, kLongestSlice);
        if (n && IsSlice(*n)) return {};
        return "'" + text + "' is not 0 or a number from 100 to 100000";
      },
      "0 or from 100 to 100000");
}

void AddSettings(CLI::App& app, Given& given, std::string& configFile) {
  // The path goes to a string of its own and not into the list, because Apply knows no "config"
  // key and would refuse it. For the same reason a config file cannot name another one.
  app.add_option("--config", configFile,
                 "key=value lines of the settings below (without the dashes); the command "
                 "line wins over the file");
  for (const auto& [key, help] : kTexts) AddSetting(app, given, key, help);
  AddSetting(app, given, "port", "the first port (default 5056)");
  app.get_option("--port")->transform(cli::NumberIn<std::uint32_t>(1, kHighestPort));
  for (const NumberSetting& setting : kNumbers) {
    AddSetting(app, given, setting.key, setting.help);
    app.get_option(std::string("--") + setting.key)
        ->transform(cli::NumberIn<std::uint32_t>(setting.lowest, setting.highest));
  }
  AddSetting(app, given, "thread-slice-us", "the threads' scheduling slice (0: the kernel's)");
  app.get_option("--thread-slice-us")->check(SliceCheck());
  // The flag has no value of its own, so it adds the pair that a "verbose=1" line in the file
  // would give.
  app.add_flag_callback(
      "--verbose", [&given] { given.emplace_back("verbose", "1"); }, "log every connection");
}

// The settings of the file, then of the command line, then the checks of the whole.
std::string Settle(RelayConfig& config, const std::string& configFile, const Given& given) {
  if (!configFile.empty()) {
    if (auto e = LoadConfigFile(config, configFile); !e.empty()) return e;
  }
  // With port=6000 in the file and --port 7000 given, the second assignment leaves 7000.
  for (const auto& [key, value] : given) {
    if (auto e = Apply(config, key, value); !e.empty()) return e;
  }
  // Waits for both sources, as the port may come from one and the count from the other. The first
  // port is part of the count: 65535 passes with one port (65535 + 1 - 1) and fails with two.
  if (config.port + config.portCount - 1 > kHighestPort) return "port range beyond 65535";
  return LoadSecret(config);
}

}  // namespace

// The result holds either a complete config or an exit code. On an int the caller has no settings
// to run with and should end with that code.
std::variant<RelayConfig, int> ReadRelayCommandLine(int argc, const char* const* argv) {
  CLI::App app("The relay of online rooms. Listens on 127.0.0.1:5056 unless told otherwise.",
               "daifugo-relay");
  cli::CommandLine::Prepare(app);
  // The list and the path are declared ahead of the parse because the options write into them
  // while it runs.
  Given given;
  std::string configFile;
  AddSettings(app, given, configFile);
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return *exit;
  RelayConfig config;
  if (auto e = Settle(config, configFile, given); !e.empty()) {
    return cli::CommandLine::Refuse(app, e);
  }
  return config;
}

}  // namespace daifugo::relay
