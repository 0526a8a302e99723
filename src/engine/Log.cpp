/*
 * Echoes lines to standard error and publishes them to subscribers, at once on the main thread and
 * through a queue for other threads. The exception functions turn an error into message and stack
 * text and end in Logger::Write as well. They share one LogState, whose main thread is the one
 * that first touches it until SetMainThread names another.
 */
#include "engine/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/StackText.h"

namespace engine {
namespace {

// Owns copies of the text, because the views given to Write may be gone when the line is
// published.
struct QueuedLine {
  LogType type;
  std::string message;
  std::string stack;
};

struct LogState {
  Event<LogType, std::string_view, std::string_view> event;
  bool echo = true;
  std::thread::id mainThread = std::this_thread::get_id();
  std::mutex mutex;  // guards queued and the echo stream
  std::vector<QueuedLine> queued;
};

LogState& State() {
  static LogState state;
  return state;
}

std::string Demangle(const char* name) {
  // The demangler returns memory from malloc, hence the std::free deleter; if it fails, the raw
  // name is used.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

void Echo(LogType type, std::string_view message, std::string_view stack) {
  LogState& s = State();
  if (!s.echo) return;
  // Held for the message and its stack together, so lines from two threads do not mix.
  std::lock_guard lock(s.mutex);
  std::cerr << '[' << LogTypeName(type) << "] " << message << '\n';
  if (!stack.empty()) std::cerr << stack << (stack.back() == '\n' ? "" : "\n");
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

Event<LogType, std::string_view, std::string_view>& Logger::messageReceived() {
  return State().event;
}

void Logger::Write(LogType type, std::string_view message, std::string_view stack) {
  LogState& s = State();
  Echo(type, message, stack);
  if (std::this_thread::get_id() != s.mainThread) {
    std::lock_guard lock(s.mutex);
    s.queued.push_back({type, std::string(message), std::string(stack)});
    return;
  }
  // A subscriber that logs from its handler gets its line echoed but not re-published, so a
  // faulty subscriber cannot recurse without end.
  static thread_local int depth = 0;
  if (depth > 0) return;
  ++depth;
  // If a handler throws, Raise logs it through Write while depth is 1, so that error is echoed but
  // not published.
  s.event.Raise(type, message, stack);
  --depth;
}

void Logger::SetEcho(bool on) {
  State().echo = on;
}

void Logger::SetMainThread() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.mainThread = std::this_thread::get_id();
}

void Logger::FlushQueued() {
  LogState& s = State();
  std::vector<QueuedLine> lines;
  {
    // The queue is swapped out under the lock and published after it is released. A handler that
    // logs takes the same mutex in Echo, and would deadlock if it were still held.
    std::lock_guard lock(s.mutex);
    lines.swap(s.queued);
  }
  // Raised directly instead of through Write, since these lines were echoed when they were logged.
  for (const QueuedLine& l : lines) s.event.Raise(l.type, l.message, l.stack);
}

void Log(std::string_view message) {
  Logger::Write(LogType::Log, message);
}
void LogWarning(std::string_view message) {
  Logger::Write(LogType::Warning, message);
}
void LogError(std::string_view message) {
  Logger::Write(LogType::Error, message, CaptureStackText(1));
}

namespace {

// The causes attached with std::throw_with_nested, innermost last.
void AppendCauses(const std::exception& error, std::string& message, int depth = 0) {
  // Bounds the recursion: depths 0 to 16 add at most 17 causes.
  if (depth > 16) return;
  try {
    // Does nothing without an attached cause; otherwise it throws the cause, and the handlers
    // below append it, giving text like "A: x ---> B: y".
    std::rethrow_if_nested(error);
  } catch (const std::exception& cause) {
    message += " ---> " + Demangle(typeid(cause).name()) + ": " + cause.what();
    AppendCauses(cause, message, depth + 1);
  } catch (...) {
    message += " ---> unknown exception";
  }
}

}  // namespace

void LogException(const std::exception& error, std::string_view where) {
  std::string message = Demangle(typeid(error).name()) + ": " + error.what();
  AppendCauses(error, message);
  std::string stack;
  if (!where.empty()) stack = "  at " + std::string(where) + "\n";
  if (auto* traced = dynamic_cast<const TracedError*>(&error)) stack += traced->stackText();
  Logger::Write(LogType::Exception, message, stack);
}

void LogException(std::exception_ptr error, std::string_view where) {
  // Rethrowing a null exception_ptr is undefined behaviour, so an empty one is dropped unlogged.
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogException(e, where);
  } catch (...) {
    std::string stack = where.empty() ? std::string() : "  at " + std::string(where) + "\n";
    Logger::Write(LogType::Exception, "unknown exception", stack);
  }
}

namespace detail {
void LogCaughtException(std::exception_ptr error, std::string_view where) {
  LogException(std::move(error), where);
}
}  // namespace detail

}  // namespace engine
