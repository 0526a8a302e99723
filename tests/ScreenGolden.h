// Saves a headless frame of a screen in the build's "snapshots" folder; a screen named in
// tests/golden/screens.txt is also compared with its committed picture (GoldenImage.h), unless
// it is listed to be looked at only.
#pragma once

#include <string>

#include "GoldenImage.h"
#include "ScreenList.h"
#include "engine/render/Texture.h"

namespace daifugo::testing {

// True when the picture was written; a listed screen unlike its picture fails the test.
inline bool SaveScreen(const engine::Texture& frame, const std::string& name) {
  const ListedScreen* listed = FindListedScreen(name);
  if (listed == nullptr || listed->kind == "look") {
    std::filesystem::create_directories(SnapshotsDir());
    return frame.SavePng(SnapshotsDir() + name);
  }
  ExpectLikeGolden(frame, GoldenScreensDir(), name, SnapshotsDir());
  return std::filesystem::exists(SnapshotsDir() + name);
}

}  // namespace daifugo::testing
