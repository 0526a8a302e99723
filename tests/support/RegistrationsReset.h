#pragma once
// Puts the engine's scene and template registrations back after every test as they were
// before it, so a case that registers what the app registers at start-up (the error scene,
// the icon cache's template...) leaves no trace for the cases after it in the same process.

#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/Templates.h"

namespace daifugo::testing {

class RegistrationsReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    scenes_ = engine::SceneManager::Save();
    templates_ = engine::Templates::Save();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    engine::SceneManager::Restore(std::move(scenes_));
    engine::Templates::Restore(std::move(templates_));
  }

 private:
  engine::SceneManager::Registrations scenes_;
  engine::Templates::Registrations templates_;
};

}  // namespace daifugo::testing
