#include "server/BugReporter.h"

#include <exception>

#include "engine/DataFolder.h"
#include "engine/StackText.h"
#include "server/AppServerConnector.h"
#include "server/AppServerData.h"
#include "server/BugReporterLimits.h"
#include "server/ClientDevice.h"

namespace daifugo {
namespace {

// Credentials shorter than this are not masked: they would mask ordinary words.
constexpr std::size_t kMinSecretLength = 6;

std::vector<std::string>& ExtraSecrets() {
  static std::vector<std::string> secrets;
  return secrets;
}

std::vector<std::string> Secrets() {
  std::vector<std::string> secrets = ExtraSecrets();
  const ClientDevice device = ClientDevice::Read();
  secrets.push_back(device.storedDeviceId);
  secrets.push_back(device.deviceIdentifier);
  secrets.push_back(AppServerConnector::termId());
  const AppServerData& data = AppServerData::instance();
  secrets.push_back(data.onlineTicket());
  secrets.push_back(data.inheritCode());
  return secrets;
}

void ReplaceAll(std::string& text, std::string_view secret, std::string_view mask) {
  if (secret.size() < kMinSecretLength) return;
  for (std::size_t at = text.find(secret); at != std::string::npos;
       at = text.find(secret, at + mask.size())) {
    text.replace(at, secret.size(), mask);
  }
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

BugReporter::~BugReporter() {
  if (logSubscription_ != 0) engine::Logger::messageReceived().Remove(logSubscription_);
}

void BugReporter::OnCreate() {
  std::optional<std::string> text;
  try {
    text = engine::DataFolder::ReadText(kFileName);
  } catch (const std::exception&) {
    text.reset();  // an unreadable report is dropped; the next entry rewrites the file
  }
  logBuffer_ = text.value_or(std::string());
  // A report left by an older version may be beyond what the server takes.
  KeepWithinBounds();
  ignoreLogs.clear();
  logSubscription_ = engine::Logger::messageReceived().Add(
      [this](engine::LogType type, std::string_view message, std::string_view stack) {
        HandleLog(message, stack, type);
      });
}

void BugReporter::ReloadForTesting() {
  listeners_.clear();
  ignoreLogs.clear();
  inCallback_ = false;
  std::optional<std::string> text = engine::DataFolder::ReadText(kFileName);
  logBuffer_ = text.value_or(std::string());
  KeepWithinBounds();
}

void BugReporter::KeepWithinBounds() {
  const std::size_t before = logBuffer_.size();
  BugReporterLimits::KeepNewest(logBuffer_);
  if (logBuffer_.size() != before) Write();
}

void BugReporter::SetExtraSecrets(std::vector<std::string> secrets) {
  ExtraSecrets() = std::move(secrets);
}

void BugReporter::HandleLog(std::string_view logString, std::string_view stackTrace,
                            engine::LogType type) {
  for (const std::string& prefix : ignoreLogs) {
    if (StartsWith(logString, prefix)) return;
  }
  if (type == engine::LogType::Error || type == engine::LogType::Exception) {
    AddLog(logString, stackTrace, type);
  }
  if (listeners_.empty() || inCallback_) return;
  inCallback_ = true;
  // A snapshot: a listener may remove itself (or others) while it runs.
  const std::vector<std::pair<ListenerHandle, Listener>> listeners = listeners_;
  for (const auto& [handle, listener] : listeners) {
    try {
      listener(logString, stackTrace, type);
    } catch (const std::exception& e) {
      // Recorded here, once, and not passed to the listeners again.
      AddLog(e.what(), engine::CaptureStackText(0), engine::LogType::Exception);
    } catch (...) {
      AddLog("unknown exception in a log listener", "", engine::LogType::Exception);
    }
  }
  inCallback_ = false;
}

void BugReporter::AddLog(std::string_view logString, std::string_view stackTrace,
                         engine::LogType type) {
  // Masked before the cut, so a cut never leaves part of a credential behind.
  std::string entry;
  entry += engine::LogTypeName(type);
  entry += ":";
  entry += BugReporterLimits::CutPart(Masked(logString));
  entry += "\n";
  entry += BugReporterLimits::CutPart(Masked(stackTrace));
  entry += "\nver" + ClientDevice::Read().appVersion + "\n";
  logBuffer_ += entry;
  BugReporterLimits::KeepNewest(logBuffer_);
  Write();
}

void BugReporter::AddLog(const std::exception& error, std::string_view stackTrace) {
  AddLog(error.what(), stackTrace, engine::LogType::Exception);
}

void BugReporter::ClearBugReport() {
  logBuffer_.clear();
  Write();
}

void BugReporter::ClearSent(const std::string& sent) {
  logBuffer_.erase(0, BugReporterLimits::SentPrefix(logBuffer_, sent));
  Write();
}

BugReporter::ListenerHandle BugReporter::AddListener(Listener listener) {
  listeners_.emplace_back(++lastHandle_, std::move(listener));
  return lastHandle_;
}

void BugReporter::RemoveListener(ListenerHandle handle) {
  std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

std::string BugReporter::Masked(std::string_view text) const {
  std::string masked(text);
  for (const std::string& secret : Secrets()) ReplaceAll(masked, secret, kMask);
  return masked;
}

void BugReporter::Write() {
  try {
    engine::DataFolder::WriteText(kFileName, logBuffer_);
  } catch (const std::exception&) {
    // Not through the log: an error entry would only try to write again. The report stays
    // in memory and the next entry tries the file once more.
  }
}

}  // namespace daifugo
