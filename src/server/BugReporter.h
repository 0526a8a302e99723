#pragma once
// The one sink of errors the user is not shown: every error or exception of the engine's log
// and every exception another part of the system reports. They are kept as one text, written
// to the file "bugReport" at once (atomically) so that a crash does not lose them. Each entry's
// message and stack text are cut to a bounded size, and the text keeps only its newest
// entries within what the server takes in one upload (BugReporterLimits), so a later error
// always finds room. The text is uploaded with "exec_bugreport" and cleared when the server
// has taken it. Every log message is passed on to the listeners of onHandleLog.
//
// The report never holds the device's credentials: the device id, the relay ticket and the
// transfer code are masked before an entry is kept.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "foundation/storage/Singleton.h"

namespace daifugo {

class BugReporter : public Singleton<BugReporter> {
 public:
  using Listener = std::function<void(std::string_view logString, std::string_view stackTrace,
                                      engine::LogType type)>;
  using ListenerHandle = std::uint64_t;

  static constexpr std::string_view kFileName = "bugReport";
  static constexpr std::string_view kMask = "***";

  ~BugReporter() override;

  void HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogType type);
  // Appends one entry (message and stack cut to their bound), then drops the oldest entries
  // beyond the report's bound.
  void AddLog(std::string_view logString, std::string_view stackTrace, engine::LogType type);
  void AddLog(std::string_view message) { AddLog(message, "", engine::LogType::Log); }
  void AddLog(const std::exception& error, std::string_view stackTrace = {});
  void ClearBugReport();
  // Clears the text an upload carried: entries added while it was on its way stay pending.
  void ClearSent(const std::string& sent);

  const std::string& logBuffer() const { return logBuffer_; }
  bool hasReport() const { return !logBuffer_.empty(); }

  ListenerHandle AddListener(Listener listener);
  void RemoveListener(ListenerHandle handle);
  // Log messages beginning with one of these are neither recorded nor passed on.
  std::vector<std::string> ignoreLogs;

  // Texts masked in every entry (a test may add its own); the device's credentials are
  // always masked.
  static void SetExtraSecrets(std::vector<std::string> secrets);

  // Reads the file again and forgets the listeners (tests start as a new process would).
  void ReloadForTesting();

 protected:
  void OnCreate() override;

 private:
  std::string Masked(std::string_view text) const;
  // Drops the oldest entries beyond the bound, rewriting the file when any went.
  void KeepWithinBounds();
  void Write();

  std::string logBuffer_;
  bool inCallback_ = false;
  std::vector<std::pair<ListenerHandle, Listener>> listeners_;
  ListenerHandle lastHandle_ = 0;
  engine::EventHandle logSubscription_ = 0;
};

}  // namespace daifugo
