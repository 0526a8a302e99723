#include "RelayConfig.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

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

std::optional<std::uint32_t> ParseNumber(std::string_view text, std::uint32_t min,
                                         std::uint32_t max) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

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
  auto number = [&](std::uint32_t& field, std::uint32_t min, std::uint32_t max) -> std::string {
    const auto n = ParseNumber(value, min, max);
    if (!n) return "bad value for " + std::string(key) + ": " + std::string(value);
    field = *n;
    return {};
  };
  if (key == "host") {
    config.host = std::string(value);
  } else if (key == "port") {
    std::uint32_t port = 0;
    if (auto e = number(port, 1, 65535); !e.empty()) return e;
    config.port = static_cast<std::uint16_t>(port);
  } else if (key == "port-count") {
    return number(config.portCount, 1, 64);
  } else if (key == "list-interval-ms") {
    return number(config.listIntervalMs, 0, 10'000);
  } else if (key == "thread-slice-us") {
    // The kernel takes slices from 0.1 to 100 ms.
    if (auto e = number(config.threadSliceUs, 0, 100'000); !e.empty()) return e;
    if (config.threadSliceUs != 0 && config.threadSliceUs < 100) {
      return "thread-slice-us must be 0 or from 100 to 100000";
    }
  } else if (key == "max-users") {
    return number(config.maxUsers, 1, 1'000'000);
  } else if (key == "secret-file") {
    config.secretFile = std::string(value);
  } else if (key == "app-id") {
    config.appId = std::string(value);
  } else if (key == "regions") {
    config.regions = SplitList(value);
  } else if (key == "peer-timeout-ms") {
    return number(config.peerTimeoutMs, 100, 600'000);
  } else if (key == "hello-timeout-ms") {
    return number(config.helloTimeoutMs, 100, 600'000);
  } else if (key == "handshake-timeout-ms") {
    return number(config.handshakeTimeoutMs, 100, 600'000);
  } else if (key == "max-pending-peers") {
    return number(config.maxPendingPeers, 1, 1024);
  } else if (key == "max-pending-per-address") {
    return number(config.maxPendingPerAddress, 1, 1024);
  } else if (key == "messages-per-second") {
    return number(config.messagesPerSecond, 1, 1'000'000);
  } else if (key == "message-burst") {
    return number(config.messageBurst, 1, 1'000'000);
  } else if (key == "max-rooms-per-lobby") {
    return number(config.maxRoomsPerLobby, 1, 4096);
  } else if (key == "max-lobbies") {
    return number(config.maxLobbies, 1, 65536);
  } else if (key == "verbose") {
    config.verbose = value == "1" || value == "true";
  } else {
    return "unknown setting: " + std::string(key);
  }
  return {};
}

std::string LoadConfigFile(RelayConfig& config, const std::string& path) {
  std::ifstream in(path);
  if (!in) return "cannot read config file " + path;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    const auto eq = text.find('=');
    if (eq == std::string::npos) return path + ":" + std::to_string(lineNumber) + ": no '='";
    if (auto e = Apply(config, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1))); !e.empty()) {
      return path + ":" + std::to_string(lineNumber) + ": " + e;
    }
  }
  return {};
}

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
  if (size > kMaxSecretBytes) return "secret file too large";
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.size() < kMinSecretLength) return "secret file holds no usable secret";
  config.secret = std::move(line);
  return {};
}

}  // namespace

const char* RelayUsage() {
  return "usage: daifugo-relay [--host H] [--port N] [--max-users N] [--secret-file PATH]\n"
         "                     [--config FILE] [--peer-timeout-ms N] [--port-count N]\n"
         "                     [--thread-slice-us N] [--verbose]\n"
         "The relay of online rooms. Listens on 127.0.0.1:5056 unless told otherwise.\n"
         "FILE holds key=value lines: host, port, max-users, secret-file, app-id, regions,\n"
         "peer-timeout-ms, hello-timeout-ms, handshake-timeout-ms, max-pending-peers,\n"
         "max-pending-per-address, messages-per-second, message-burst,\n"
         "max-rooms-per-lobby, max-lobbies, port-count, list-interval-ms, thread-slice-us,\n"
         "verbose.\n"
         "Command-line options win over FILE.\n";
}

RelayConfigResult ParseRelayArgs(int argc, const char* const* argv) {
  RelayConfig config;
  std::vector<std::pair<std::string, std::string>> options;
  std::string configFile;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return {std::string(RelayUsage()), true};
    if (arg == "--verbose") {
      options.emplace_back("verbose", "1");
      continue;
    }
    if (arg.size() < 3 || arg.substr(0, 2) != "--")
      return {"unknown argument: " + std::string(arg)};
    if (i + 1 >= argc) return {"missing value for " + std::string(arg)};
    const std::string key(arg.substr(2));
    const std::string value = argv[++i];
    if (key == "config") {
      configFile = value;
    } else {
      options.emplace_back(key, value);
    }
  }
  if (!configFile.empty()) {
    if (auto e = LoadConfigFile(config, configFile); !e.empty()) return {e};
  }
  for (const auto& [key, value] : options) {
    if (auto e = Apply(config, key, value); !e.empty()) return {e};
  }
  if (config.port + config.portCount - 1 > 65535) return {std::string("port range beyond 65535")};
  if (auto e = LoadSecret(config); !e.empty()) return {e};
  return {config};
}

}  // namespace daifugo::relay
