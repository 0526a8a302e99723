// The shared widgets' headless fixture (640 × 1136 display, a UI root tagged "UIRoot", a scene
// controller tagged "GameController", the project's art, the virtual clock) with the general
// random source seeded per test, for the table views' tests.
#pragma once

#include "engine/Random.h"
#include "foundation/UiFixture.h"

namespace daifugo::testing {

class TableViewFixture : public UiFixture {
 protected:
  TableViewFixture() { engine::Random::Seed(20240601); }
  ~TableViewFixture() override { engine::Random::SetSource(nullptr); }
};

}  // namespace daifugo::testing
