// A player's icon inside a banner: it enters, fades in over 0.1 s, stays, and fades out over
// 0.2 s, one second in all. The form synchronised with the frame animation shows nothing.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/TextureWidget.h"

namespace daifugo {

class IconAnime : public engine::Component {
 public:
  engine::Ref<engine::ui::TextureWidget> icon;
  int iconDepth2 = 9;
  float allTime2 = 1.0f;
  float fadeinSpeed2 = 0.1f;
  float fadeoutSpeed2 = 0.2f;

  void StartAnime(const std::string& userId) { (void)userId; }
  void StartAnime2(const std::string& userId);
  bool isPlaying() const { return object().activeSelf(); }

 private:
  engine::Task Play();
};

}  // namespace daifugo
