/*
 * Plays numbered atlas sprites in sequence as a task. SetAtlas must supply the names and the
 * prefix before frames can be found; StartAnime then runs Play, which shows each frame, reports it
 * through onUpdate and waits out its hold.
 */
#include "table/AtlasAnime.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/Application.h"

namespace daifugo {

std::string AtlasAnime::FrameName(int index) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", index);
  return prefix + digits;
}

std::shared_ptr<engine::Atlas> AtlasAnime::Atlas() const {
  return sprite ? sprite->atlas() : nullptr;
}

void AtlasAnime::SetAtlas(std::shared_ptr<engine::Atlas> atlas) {
  if (sprite) sprite->SetAtlas(atlas);
  if (!atlas) {
    list.reset();
    return;
  }
  list = atlas->spriteNames();
  if (!list->empty()) {
    const std::string& first = list->front();
    // Cuts the three digits off, so "spark_001" gives "spark_"; a name shorter than three
    // characters gives an empty prefix.
    prefix = first.substr(0, first.size() >= 3 ? first.size() - 3 : 0);
  }
}

void AtlasAnime::Start() {
  // The scene's atlas, unless a run was started before this first frame and brought its own.
  if (std::shared_ptr<engine::Atlas> own = Atlas(); own && !list) SetAtlas(own);
  const int rate = engine::Application::Get().targetFrameRate();
  // Holds are counted in frames, so another rate would change the speed of the animation.
  if (rate != kFramesPerSecond) {
    throw std::logic_error("Application.targetFrameRate=" + std::to_string(rate));
  }
}

void AtlasAnime::StartAnime() {
  object().SetActive(true);
  Play();
}

bool AtlasAnime::Holds(const std::string& name) const {
  return list && std::find(list->begin(), list->end(), name) != list->end();
}

void AtlasAnime::ShowFrame(int index) {
  engine::ui::Sprite* s = sprite.get();
  if (!s) return;
  const std::string name = FrameName(index);
  if (!Holds(name)) {
    // A number missing from the atlas shows as a blank while the run goes on.
    s->SetEnabled(false);
    return;
  }
  s->SetEnabled(true);
  s->SetSpriteNamePixelPerfect(name);
  object().SetLocalScale({scale, scale, scale});
}

engine::Task AtlasAnime::Play() {
  onStart.Raise();
  // The end is exclusive: offset 0 and frame 30 play 0 to 29.
  for (int i = offset; i < frame; ++i) {
    ShowFrame(i);
    onUpdate.Raise(i);
    // A hold is a whole number of displayed frames (the rate is fixed at 30 per second).
    const auto hold = intervalAdjusts.find(i);
    // A hold of 3 keeps the frame for three displayed frames; zero or less counts as one.
    const int frames = hold == intervalAdjusts.end() ? 1 : std::max(1, hold->second);
    for (int k = 0; k < frames; ++k) co_await engine::NextFrame();
  }
  // The finish handlers are copied, and the lists cleared and the object hidden, before they run.
  // A handler can therefore attach new handlers and start the next run without this one undoing
  // it.
  engine::Event<> finished = onFinish;
  onStart.Clear();
  onUpdate.Clear();
  onFinish.Clear();
  object().SetActive(false);
  finished.Raise();
}

}  // namespace daifugo
