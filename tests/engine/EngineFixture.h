#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace enginetest {

// One captured log line.
struct LogLine {
  engine::LogType type;
  std::string message;
  std::string stack;
};

// A fresh application on the virtual clock per test, with the log captured and muted.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine::Logger::SetEcho(false);
    logHandle_ = engine::Logger::messageReceived().Add(
        [this](engine::LogType t, std::string_view m, std::string_view s) {
          logs.push_back({t, std::string(m), std::string(s)});
        });
  }
  // The application goes first, while the test's own members that hooks write to still live.
  void TearDown() override { app.reset(); }
  ~EngineTest() override {
    app.reset();
    engine::Logger::messageReceived().Remove(logHandle_);
    engine::Logger::SetEcho(true);
  }

  int CountLogs(engine::LogType type) const {
    int n = 0;
    for (const auto& l : logs) n += l.type == type ? 1 : 0;
    return n;
  }

  std::vector<LogLine> logs;
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();

 private:
  engine::EventHandle logHandle_ = 0;
};

// Writes "<label>.<Hook>" for each hook it receives into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

  void Note(const std::string& hook) { journal_->push_back(label_ + "." + hook); }

 private:
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace enginetest
