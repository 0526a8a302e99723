/*
 * Collects the server's settings from built-in defaults, an optional config file and the command
 * line, each overriding the one before. FromCommandLine drives this: it parses the options, loads
 * the file, applies the options given and lastly fills in the paths still empty. File lines and
 * options both go through Apply, so a key has one set of rules wherever it comes from. Any refusal
 * ends the start with an exit code instead of partly applied settings.
 */
#include "AdServerSettings.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/NumberIn.h"

namespace daifugo::adserver {
namespace {

// The whole text must be a number within the range: "12x", " 5", "+5" and an empty string are
// refused. The output is written only on success, so a failed call leaves the setting as it was.
bool ParseInt(const std::string& text, int min, int max, int* out) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min || value > max) return false;
  *out = value;
  return true;
}

std::string Trim(const std::string& text) {
  // The carriage return is included so that files with Windows line ends read the same.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "PRIORITY name=value ..." of a network or promo line.
bool ParseEntry(const std::string& value, std::string* priority,
                std::vector<std::pair<std::string, std::string>>* fields) {
  std::istringstream words(value);
  int number = 0;
  // The number is parsed only to check it; the priority stays text because replies normally send
  // it as text.
  if (!(words >> *priority) || !ParseInt(*priority, -1000, 1000000, &number)) return false;
  for (std::string word; words >> word;) {
    const auto eq = word.find('=');
    // A word needs a name before its '=', but the value may be empty. The first '=' splits, so
    // "a=b=c" gives the name "a" and the value "b=c". Words end at whitespace, so a value cannot
    // contain a space.
    if (eq == std::string::npos || eq == 0) return false;
    fields->emplace_back(word.substr(0, eq), word.substr(eq + 1));
  }
  return true;
}

bool IsKnownCode(const std::string& kind, const std::string& code) {
  if (kind == "banner") return code == "admob_mediation" || code == "nend" || code == "admob";
  if (kind == "interstitial") {
    return code == "nend" || code == "admob" || code == "applovin" || code == "nend_video" ||
           code == "nend_full";
  }
  return code == "engine_ads" || code == "applovin" || code == "nend";
}

}  // namespace

// 1 to 64 lowercase letters, digits, '_' or '-'. Apply requires this of a promo's name, and
// AdServerFront checks it again before reading the image of that name.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The starting lists, used until a config file names entries of the same kind. Each network holds
// its code, its priority as text and the extra fields sent to clients; each promo holds its name,
// priority, click address and URL scheme.
AdServerSettings::AdServerSettings() {
  banners = {{"admob", "5", {{"banner_ad_unit_id", "local-banner"}}},
             {"nend", "3", {{"api_key", "local-nend-key"}, {"spot_id", "12345"}}},
             {"admob_mediation", "2", {{"mediation_id", "local-mediation"}}}};
  interstitials = {{"admob", "3", {{"ad_unit_id", "local-interstitial"}}},
                   {"nend", "2", {{"api_key", "local-nend-key"}, {"spot_id", "2"}}},
                   {"applovin", "1", {}},
                   {"nend_video", "1", {{"api_key", "local-nend-key"}, {"spot_id", "4"}}},
                   {"nend_full", "1", {{"api_key", "local-nend-key"}, {"spot_id", "5"}}}};
  movies = {{"engine_ads", "5", {{"game_id", "local-game"}}},
            {"applovin", "3", {}},
            {"nend", "2", {{"api_key", "local-nend-key"}, {"spot_id", "6"}}}};
  promos = {{"promo_mahjong", "10", "https://example.org/mahjong", "kestrelmahjong"},
            {"promo_hanafuda", "6", "https://example.org/hanafuda", "kestrelhanafuda"},
            {"promo_shogi", "4", "https://example.org/shogi", "kestrelshogi"}};
}

// Sets one setting and returns false for an unknown key or a bad value. Several lines assign
// inside the condition, so a refused empty host has already replaced the old one. Callers must
// therefore discard the object after a false result, as LoadFile and FromCommandLine do.
bool AdServerSettings::Apply(const std::string& key, const std::string& value) {
  int number = 0;
  if (key == "port") return ParseInt(value, 0, 65535, &port);
  if (key == "host") return !(host = value).empty();
  if (key == "db") return !(dbPath = value).empty();
  if (key == "promo_dir") return !(promoDir = value).empty();
  // The range check uses the parsed number, but the original text is kept, because the catalog
  // sends it as text.
  if (key == "reload_time")
    return ParseInt(value, 0, 86400, &number) && !(reloadTime = value).empty();
  if (key == "result_send_mode")
    return ParseInt(value, 0, 2, &number) && !(resultSendMode = value).empty();
  if (key == "analytics") return (value == "0" || value == "1") && !(analytics = value).empty();
  if (key == "fail_path") return !(failPath = value).empty();
  // The assignment yields true only for "1"; "0" is then accepted as false, and anything else is
  // refused.
  if (key == "priority_as_integer") return (priorityAsInteger = value == "1") || value == "0";
  if (key == "stall_seconds") return ParseInt(value, 0, 3600, &stallSeconds);
  // Dotted keys add list entries: "banner.nend" splits into the kind "banner" and the code "nend".
  // Repeating a key appends another entry rather than replacing the first.
  const auto dot = key.find('.');
  if (dot == std::string::npos) return false;
  const std::string kind = key.substr(0, dot);
  const std::string name = key.substr(dot + 1);
  if (kind == "kestrel") {
    PromoEntry promo{name, "", "", ""};
    std::vector<std::pair<std::string, std::string>> fields;
    if (!IsPlainName(name) || !ParseEntry(value, &promo.priority, &fields)) return false;
    // Only "click" and "scheme" are known here. The promo is built in a local and added at the
    // end, so a line with an unknown field adds nothing.
    for (const auto& [k, v] : fields) {
      if (k == "click")
        promo.clickUrl = v;
      else if (k == "scheme")
        promo.urlScheme = v;
      else
        return false;
    }
    promos.push_back(promo);
    return true;
  }
  if (!IsKnownCode(kind, name)) return false;
  AdNetworkEntry entry{name, "", {}};
  // Unlike a promo's, a network's field names are not checked against a list; the catalog sends
  // them to clients under the names given.
  if (!ParseEntry(value, &entry.priority, &entry.fields)) return false;
  (kind == "banner" ? banners : kind == "interstitial" ? interstitials : movies).push_back(entry);
  return true;
}

// Works on a copy and replaces this object only after the last line has been accepted, so a failed
// load changes nothing. The error names the file, the line number and the text.
bool AdServerSettings::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  // A config that names networks or promoted apps of a kind replaces that kind's defaults.
  AdServerSettings loaded = *this;
  loaded.banners.clear();
  loaded.interstitials.clear();
  loaded.movies.clear();
  loaded.promos.clear();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' starts a comment anywhere in the line, so a value cannot contain one.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    if (Trim(line).empty()) continue;
    // Splits at the first '=', which leaves the others to ParseEntry: "banner.nend = 3 spot_id=7"
    // gives the key "banner.nend" and the value "3 spot_id=7".
    const auto eq = line.find('=');
    if (eq == std::string::npos ||
        !loaded.Apply(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)))) {
      *error = path + " line " + std::to_string(number) + ": " + Trim(line);
      return false;
    }
  }
  // A list still empty means the file named nothing of that kind, so the previous one returns. A
  // file with only banner lines keeps the default interstitials, movies and promos; it has no way
  // to empty a kind.
  if (loaded.banners.empty()) loaded.banners = banners;
  if (loaded.interstitials.empty()) loaded.interstitials = interstitials;
  if (loaded.movies.empty()) loaded.movies = movies;
  if (loaded.promos.empty()) loaded.promos = promos;
  *this = loaded;
  return true;
}

namespace {

// The settings the command line takes, by their config keys: "--promo-dir" (or "--promo_dir")
// sets promo_dir. The ad networks and promoted apps are the config file's.
struct CommandLineSetting {
  const char* key;
  const char* help;
  // Without a range, the value is checked only by Apply.
  std::optional<std::pair<int, int>> range;
};

const CommandLineSetting kCommandLineSettings[] = {
    {"port", "port (default 8081; 0 picks a free port)", std::pair{0, 65535}},
    {"host", "address to listen on (default 127.0.0.1)", std::nullopt},
    {"db", "SQLite database of the ad results", std::nullopt},
    {"promo_dir", "the promo banners (default: the build's assets/promo)", std::nullopt},
    {"reload_time", "seconds between the clients' reloads of the configuration",
     std::pair{0, 86400}},
    {"result_send_mode", "how clients send ad results", std::pair{0, 2}},
    {"analytics", "whether clients send analytics", std::pair{0, 1}},
    {"fail_path", "test: answers HTTP 500 on this path", std::nullopt},
    {"priority_as_integer", "test: \"priority\" goes out as an integer", std::pair{0, 1}},
    {"stall_seconds", "test: every answer stops half-way for this long", std::pair{0, 3600}},
};

std::string Dashed(std::string key) {
  for (char& c : key) c = c == '_' ? '-' : c;
  return key;
}

}  // namespace

std::variant<AdServerSettings, int> AdServerSettings::FromCommandLine(int argc, char** argv) {
  CLI::App app("The local ad server: ad network configurations and ad results.",
               "daifugo-adserver");
  cli::CommandLine::Prepare(app);
  // Options are collected here first and applied after the config file is loaded, which is what
  // lets them override it.
  std::vector<std::pair<std::string, std::string>> given;
  for (const CommandLineSetting& setting : kCommandLineSettings) {
    const std::string key = setting.key;
    // "promo_dir" becomes "--promo-dir,--promo_dir", two spellings of one option; "port" has no
    // underscore and stays a single name.
    const std::string names = Dashed(key) == key ? "--" + key : "--" + Dashed(key) + ",--" + key;
    // The callback runs during parsing, after this loop pass has ended. It therefore copies the
    // key, while the list it refers to lives until the function returns.
    CLI::Option* option = app.add_option_function<std::string>(
        names, [&given, key](const std::string& value) { given.emplace_back(key, value); },
        setting.help);
    if (setting.range) {
      option->transform(cli::NumberIn<int>(setting.range->first, setting.range->second));
    }
  }
  std::string config;
  app.add_option("--config", config, "settings as key = value lines");
  // A value here means the program should end with that exit code, before any settings are built.
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return *exit;
  AdServerSettings settings;
  std::string error;
  if (!config.empty() && !settings.LoadFile(config, &error)) {
    return cli::CommandLine::Refuse(app, error);
  }
  for (const auto& [key, value] : given) {
    if (!settings.Apply(key, value)) {
      return cli::CommandLine::Refuse(app, "bad value for --" + Dashed(key) + ": " + value);
    }
  }
  // Comes last because it fills only paths that neither the file nor an option has set.
  settings.FillDefaults(argc > 0 ? argv[0] : "");
  return settings;
}

void AdServerSettings::FillDefaults(const char* argv0) {
  if (dbPath.empty()) {
    const char* home = std::getenv("HOME");
    // DAIFUGO_DATA_DIR wins, then the home directory, then the current one. With HOME as "/home/u"
    // and no override, the database is "/home/u/.local/share/daifugo/adserver.sqlite".
    const std::string data = std::getenv("DAIFUGO_DATA_DIR") ? std::getenv("DAIFUGO_DATA_DIR")
                             : home ? std::string(home) + "/.local/share/daifugo"
                                    : std::string(".");
    dbPath = data + "/adserver.sqlite";
  }
  if (promoDir.empty()) {
    // The build's assets: the executable lives in build/<preset>/backend.
    const std::filesystem::path exe = std::filesystem::absolute(argv0).parent_path();
    // For "/src/build/debug/backend/daifugo-adserver" this gives "/src/build/debug/assets/promo".
    promoDir = (exe.parent_path() / "assets" / "promo").string();
  }
}

// Copies the host, port and body limit; the guard's remaining fields keep their own defaults.
gameserver::HttpGuardSettings AdServerSettings::HttpGuard() const {
  gameserver::HttpGuardSettings guard;
  guard.host = host;
  guard.port = port;
  guard.maxBodyBytes = maxBodyBytes;
  return guard;
}

}  // namespace daifugo::adserver
