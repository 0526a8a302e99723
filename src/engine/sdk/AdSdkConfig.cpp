/*
 * Reads a script of ad outcomes, one network per line, such as "movie.3 latency=2 show=skip".
 * Parse strips comments, checks the key and applies each name=value word to a fresh outcome, then
 * stores it under the key. One bad line rejects the whole text.
 */
#include "engine/sdk/AdSdkConfig.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace engine::sdk {
namespace {

bool IsNetworkKey(std::string_view key) {
  for (std::string_view kind : {"banner.", "interstitial.", "movie."}) {
    // At least one character must follow the dot, and all of them must be digits: "banner.12"
    // passes, "banner." and "banner.1a" do not.
    if (key.size() > kind.size() && key.substr(0, kind.size()) == kind) {
      for (char c : key.substr(kind.size())) {
        if (c < '0' || c > '9') return false;
      }
      return true;
    }
  }
  return false;
}

bool ParseSeconds(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used, so "3s" fails. The range check also turns away "inf" and "nan".
  // `out` may have changed even on failure, which is harmless because Parse then drops the
  // outcome.
  return ec == std::errc() && ptr == end && out >= 0.0 && out <= 3600.0;
}

std::optional<AdOutcome::Show> ParseShow(std::string_view text) {
  if (text == "manual") return AdOutcome::Show::Manual;
  if (text == "complete") return AdOutcome::Show::Complete;
  if (text == "skip") return AdOutcome::Show::Skip;
  if (text == "closed") return AdOutcome::Show::Closed;
  if (text == "fail") return AdOutcome::Show::Fail;
  return std::nullopt;
}

bool ApplyWord(std::string_view word, AdOutcome& outcome) {
  // Splits at the first '='. Unknown names and values return false instead of being ignored, so a
  // typing mistake is reported.
  const std::size_t eq = word.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = word.substr(0, eq);
  const std::string_view value = word.substr(eq + 1);
  if (name == "load" && (value == "ok" || value == "fail")) {
    outcome.loadOk = value == "ok";
    return true;
  }
  if (name == "latency") return ParseSeconds(value, outcome.latency);
  if (name == "duration") return ParseSeconds(value, outcome.duration);
  if (name == "thread" && (value == "main" || value == "worker")) {
    outcome.workerThread = value == "worker";
    return true;
  }
  if (name == "show") {
    const auto show = ParseShow(value);
    if (show) outcome.show = *show;
    return show.has_value();
  }
  return false;
}

}  // namespace

AdOutcome AdSdkConfig::Outcome(std::string_view key) const {
  const auto found = outcomes_.find(key);
  // A key that was never set gets the default outcome, so lookups cannot fail.
  return found == outcomes_.end() ? AdOutcome{} : found->second;
}

void AdSdkConfig::Set(std::string key, AdOutcome outcome) {
  outcomes_[std::move(key)] = outcome;
}

std::optional<AdSdkConfig> AdSdkConfig::Parse(std::string_view text, std::string* error) {
  AdSdkConfig config;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The comment is cut before the words are read, so the error text below lacks it too.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string key;
    // Blank and comment-only lines are skipped but already counted, which keeps the reported
    // number true to the text.
    if (!(words >> key)) continue;
    // Starts from the defaults on each line, so a repeated key replaces the earlier outcome
    // entirely instead of adding to it.
    AdOutcome outcome;
    bool ok = IsNetworkKey(key);
    for (std::string word; ok && words >> word;) ok = ApplyWord(word, outcome);
    if (!ok) {
      if (error != nullptr) *error = "line " + std::to_string(number) + ": " + line;
      return std::nullopt;
    }
    config.Set(key, outcome);
  }
  return config;
}

}  // namespace engine::sdk
