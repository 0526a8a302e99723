#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

// The kind of a log line, in rising severity.
enum class LogType { Log, Warning, Error, Exception };

std::string_view LogTypeName(LogType type);

// The engine's log. Lines go to standard error (unless muted) and to every subscriber of
// messageReceived with their type, message and stack text. Lines logged on another thread are
// queued and published on the main thread at the start of the next frame.
class Logger {
 public:
  // (type, message, stack text)
  static Event<LogType, std::string_view, std::string_view>& messageReceived();

  static void Write(LogType type, std::string_view message, std::string_view stack = {});
  // Whether lines are echoed to standard error (on by default; tests may mute it).
  static void SetEcho(bool on);
  // Makes the calling thread the one that publishes lines (the application does this).
  static void SetMainThread();
  // Publishes the lines other threads logged; the frame loop calls it.
  static void FlushQueued();
};

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
// Logs a caught exception: its type and message, and as stack text where it was caught.
void LogException(const std::exception& error, std::string_view where = {});
void LogException(std::exception_ptr error, std::string_view where = {});

}  // namespace engine
