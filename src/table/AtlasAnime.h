// A frame animation over the numbered sprites of one atlas: one frame per displayed frame at
// 30 frames per second, with holds on chosen frames. Frames are named by a prefix (the first
// sprite's name without its three-digit number) and the frame index as three digits. Every
// run plays once, ends by hiding the object and then drops the handlers attached for it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/render/Atlas.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class AtlasAnime : public engine::Component {
 public:
  static constexpr int kFramesPerSecond = 30;

  int frame = 30;
  int offset = 0;
  float scale = 1;
  std::string prefix;
  std::string tailFormat = "d3";
  std::map<int, int> intervalAdjusts;
  engine::Ref<engine::ui::Sprite> sprite;
  engine::Event<> onStart;
  engine::Event<int> onUpdate;
  engine::Event<> onFinish;
  std::optional<std::vector<std::string>> list;

  // The frame name of index i: the prefix and i as at least three digits.
  std::string FrameName(int index) const;

  std::shared_ptr<engine::Atlas> Atlas() const;
  // Clears the sprite's name and gives it the atlas; takes the atlas's names and prefix.
  void SetAtlas(std::shared_ptr<engine::Atlas> atlas);
  // Shows the object and plays the frames once.
  void StartAnime();
  bool isPlaying() const { return object().activeSelf(); }

 protected:
  void Start() override;

 private:
  engine::Task Play();
  void ShowFrame(int index);
  bool Holds(const std::string& name) const;
};

}  // namespace daifugo
