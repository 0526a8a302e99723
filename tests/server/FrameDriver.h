#pragma once
// Runs game-server client components in a headless engine on its virtual clock: each frame
// pumps the HTTP client in the message phase and advances game time by one frame period,
// pausing only briefly in real time so that loopback servers can answer.

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/HeadlessRunner.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"

namespace daifugo::testing {

class FrameDriver {
 public:
  FrameDriver()
      : http_(runner_.app(), engine::http::HttpClient::Instance()),
        object_(engine::Object::Create("Requests")) {}

  template <class T>
  T& Add() {
    return *object_->AddComponent<T>();
  }
  engine::Object& object() { return *object_; }
  engine::Application& app() { return runner_.app(); }
  double now() const { return engine::Time::time(); }
  double framePeriod() { return runner_.app().framePeriod(); }

  std::chrono::microseconds realPause{300};
  // Messages of the errors that tasks finished with, in order.
  std::vector<std::string> raised;

  // With a server that answers (not one that stalls on purpose): while a request is in
  // flight the virtual clock waits for its answer, up to kAnswerWait of real time in one
  // RunUntil, so a slow answer on a loaded machine is never taken for a stalled exchange.
  bool awaitAnswers = false;
  static constexpr std::chrono::seconds kAnswerWait{5};

  // Frames until `done` holds (true) or `maxFrames` have run (false).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 30000) {
    const auto waitUntil = std::chrono::steady_clock::now() + kAnswerWait;
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (awaitAnswers) AwaitAnswer(waitUntil);
      runner_.RunFrames(1);
      std::this_thread::sleep_for(realPause);
    }
    return done();
  }

  // Frames until the task has ended; keeps the message of the error it ended with.
  bool Finish(const engine::Task& task, int maxFrames = 30000) {
    const bool ended = RunUntil([&task] { return task.isDone(); }, maxFrames);
    if (task.failed()) {
      try {
        std::rethrow_exception(task.error());
      } catch (const std::exception& e) {
        raised.push_back(e.what());
      }
    }
    return ended;
  }

 private:
  // Until one of the running requests has its answer, or the real time is over.
  static void AwaitAnswer(std::chrono::steady_clock::time_point until) {
    engine::http::HttpClient& http = engine::http::HttpClient::Instance();
    const std::size_t running = http.runningCount();
    while (running > 0 && std::chrono::steady_clock::now() < until) {
      http.Pump();
      if (http.runningCount() < running) return;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }

  engine::HeadlessRunner runner_;
  engine::http::HttpEngineBinding http_;
  engine::Object* object_;
};

}  // namespace daifugo::testing
