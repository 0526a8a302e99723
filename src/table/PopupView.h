// The table's large animated banners, one after the other: the round number, match start and
// end, every special-rule event of the engine, each finishing rank with the player's icon,
// the seat change, the blind cards with their count, and the 12-bomber's numbers. Each banner
// is a frame animation over its own atlas, loaded when the banner starts and released when it
// ends; most play an effect sound. The table waits until `isPlaying` is false.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Atlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "rules/DfCard.h"
#include "rules/DfGame.h"
#include "rules/DfPlayer.h"
#include "table/AtlasAnime.h"
#include "table/IconAnime.h"

namespace daifugo {

class PopupView : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  using AtlasReady = std::function<void(std::shared_ptr<engine::Atlas>)>;
  // One queued banner.
  struct AnimeInfo {
    Clip clip;
    float clipDelay = 0;
    std::string atlasName;
    bool syncFrame = false;
    std::string iconId;
    std::map<int, int> intervalAdjusts;
    float scale = 1;
    int frame = 30;
    std::function<void()> onStart;
  };

  engine::Ref<AtlasAnime> centerAnime;
  engine::Ref<AtlasAnime> frameAnime;
  engine::Ref<IconAnime> iconAnime;
  Clip fan_game_win, fan_game_lose, fan_game_mid, fan_start, fan_end, fan_turn, fan_kakumei;
  std::deque<AnimeInfo> infoQueue;
  engine::Ref<engine::ui::Label> roundNumber;
  engine::Ref<engine::ui::Sprite> roundAdd;
  engine::Ref<engine::ui::Label> blindNumber;
  float blindNumberStartX = 630;
  float blindNumberAnimeTime = 0.9f;
  std::string anime12BomberTemplate = "Anime12Bomber";
  engine::Ref<engine::Object> anime12BomberRoot;

  // The banner's widgets, clips and its own panel above the table under root.
  static PopupView& Build(engine::Object& root);

  bool isPlaying() const { return isPlaying_; }

  // The atlas of an engine event; throws std::invalid_argument("event id =NAME") for events
  // that have no banner.
  static std::string GetSpName(DfGame::EventId eventId, bool isKakumei);
  void Add(DfGame::EventId eventId, bool isKakumei);
  void Add(DfGame::EventId eventId, const std::string& uniqueId, bool isKakumei);
  void AddFinishPlayer(const DfPlayer& player, const std::string& uniqueId);
  void AddSekigae();
  void AddStartRound(int round);
  void AddBlindCard(int blindCardNum);
  engine::Task AddBomber(std::vector<DfCard::Number> numbers,
                         std::function<void(DfCard::Number)> onNumber);
  void AddAnime(AnimeInfo info);
  // Loads a banner atlas: its description, then its texture; `onFinish` gets the atlas.
  engine::Task LoadAtlas(std::string atlasName, AtlasReady onFinish);

 protected:
  // Its tasks stop with the object; the table must not wait for a banner that will never end.
  void OnDisable() override { isPlaying_ = false; }

 private:
  engine::Task Popup();
  engine::Task PopupSub(AnimeInfo info);
  void AttachRoundHandlers(int round);
  void AttachBlindHandlers(int count);
  static float FadeTail(int f, int frames);

  bool isPlaying_ = false;
  engine::Task queueTask_;
  std::vector<engine::Task> loads_;
};

}  // namespace daifugo
