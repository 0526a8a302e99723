/*
 * Fills AnimeInfo entries and plays them one by one on a single shared AtlasAnime, centerAnime.
 * The public Add functions end in AddAnime, which starts the Popup coroutine unless isPlaying_ is
 * already set. Popup hands each entry to PopupSub, which loads the atlas, runs onStart, starts the
 * frames, plays the clip and waits for the end. Banners with a number hook their label onto
 * centerAnime from onStart, once their turn has come. AddBomber goes round the queue with displays
 * of its own, but raises the same isPlaying_ flag. Build supplies the widgets and clips that all
 * of this uses.
 */
#include "table/PopupView.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/AssetFolder.h"
#include "engine/ui/Panel.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "table/Anime12Bomber.h"
#include "table/TableTemplates.h"

namespace daifugo {
namespace {

using EventId = DfGame::EventId;

// Decides an event banner's clip, scale, frame count and whether the frame animation runs along;
// Add holds the settings of each group.
enum class Group { Match, Revolution, Plain, Framed };

constexpr int kPanelDepth = 100;
// Frame numbers of the center animation, not times: the handlers compare them with the frame
// passed to onUpdate.
constexpr int kRoundAddFrom = 12;
constexpr int kFadeFrom = 24;
constexpr int kBlindShowAt = 7;
// Both the label's place in Build and the end point of its slide in AttachBlindHandlers.
constexpr float kBlindNumberX = 140;

// Works on the numeric value, so only 2 and 10 to 39 pass. Renumbering EventId would change which
// events are accepted here.
bool Refused(EventId id) {
  const int n = static_cast<int>(id);
  return n < 2 || (n >= 3 && n <= 9) || n > 39;
}

Group GroupOf(EventId id) {
  switch (id) {
    case EventId::START_ROUND:
    case EventId::END_ROUND:
      return Group::Match;
    case EventId::KAKUMEI:
    case EventId::KAKUMEI_GAESHI:
    case EventId::_999:
    case EventId::_666:
    case EventId::_777:
      return Group::Revolution;
    case EventId::KINSHI_AGARI:
    case EventId::MIYAKOOTI:
    case EventId::GEKOKUJYOU:
      return Group::Plain;
    // An event without a case of its own gets the framed look, so a new special rule needs an
    // entry here only if it should look different.
    default:
      return Group::Framed;
  }
}

// Pads to the three digits used in the sprite names: 7 gives "007". A longer number is kept whole,
// so 1000 gives "1000".
std::string ThreeDigits(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", n);
  return digits;
}

template <class W>
void Hide(const engine::Ref<W>& w) {
  // An empty reference, or one whose widget is already gone, is passed over.
  if (W* p = w.get()) p->object().SetActive(false);
}

}  // namespace

// Two checks lead to the same exception: Refused turns away ids by number, and the throw after the
// switch catches those within the accepted range that have no case. Only KAKUMEI looks at
// isKakumei.
std::string PopupView::GetSpName(EventId id, bool isKakumei) {
  if (Refused(id)) throw std::invalid_argument("event id =" + DfGame::EventName(id));
  switch (id) {
    case EventId::START_ROUND:
      return "taisen_kaishi";
    case EventId::END_ROUND:
      return "taisen_syuuryou";
    case EventId::SPADE3:
      return "s3";
    case EventId::HATIGIRI:
      return "_8";
    case EventId::KAKUMEI:
      return isKakumei ? "kakumei" : "hankakumei";
    case EventId::KAKUMEI_GAESHI:
      return "kakumeigaeshi";
    case EventId::JBACK:
      return "_11";
    case EventId::SHIBARI_SUIT:
      return "shibari";
    case EventId::SHIBARI_NUMBER:
      return "kazusiba";
    case EventId::SHIBARI_GEKI:
      return "gekishiba";
    case EventId::KINSHI_AGARI:
      return "kinshi";
    case EventId::MIYAKOOTI:
      return "miyako";
    case EventId::_4TOME:
      return "_4";
    case EventId::JRETURN:
      return "s11back";
    case EventId::SUNA_ARASHI:
      return "_333";
    case EventId::_7WATASHI:
      return "_7";
    case EventId::_9REVERSE:
      return "_9";
    case EventId::_12REVERSE:
      return "_12";
    case EventId::_10SUTE:
      return "_10";
    case EventId::GEKOKUJYOU:
      return "gekokujyou";
    case EventId::_5SKIP:
      return "_5";
    case EventId::_13SKIP:
      return "_13";
    case EventId::_99SYA:
      return "_99";
    case EventId::_999:
      return "_999";
    case EventId::_666:
      return "_666";
    case EventId::_777:
      return "_777";
    case EventId::DOWN_NUMBER:
      return "downNo";
    case EventId::EMPEROR:
      return "emperor";
    case EventId::TENPEN:
      return "cataclysm";
    case EventId::_66:
      return "_66";
    case EventId::_12BOMBER:
      return "_12bomber";
    default:
      break;
  }
  throw std::invalid_argument("event id =" + DfGame::EventName(id));
}

PopupView& PopupView::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = kPanelDepth;
  auto* view = root.AddComponent<PopupView>();
  // Makes an inactive child whose sprite is driven by an AtlasAnime. The center gets its atlas,
  // scale and frame count from PopupSub for each banner, while the frame gets its atlas and scale
  // once, here in Build.
  auto anime = [&](const char* name, int depth) {
    engine::Object* o = Child(root, name);
    auto* sprite = o->AddComponent<engine::ui::Sprite>();
    sprite->SetDepth(depth);
    auto* a = o->AddComponent<AtlasAnime>();
    a->sprite = sprite;
    o->SetActive(false);
    return a;
  };
  view->frameAnime = anime("Frame", 1);
  view->frameAnime->sprite->SetAtlas(UiArt::Atlas("popup_frame"));
  view->frameAnime->scale = 1.33f;
  view->centerAnime = anime("Center", 2);
  engine::Object* iconHolder = Child(root, "IconHolder", 0, 40);
  engine::Object* iconObject = Child(*iconHolder, "Icon");
  auto* icon = iconObject->AddComponent<IconAnime>();
  auto* texture = Child(*iconObject, "Texture")->AddComponent<engine::ui::TextureWidget>();
  texture->SetSize(96, 96);
  icon->icon = texture;
  iconObject->SetActive(false);
  view->iconAnime = icon;
  engine::ui::Label* round = LabelChild(root, "RoundNumber", "", 80, 120, 100, 5, 130, 0);
  round->overflow = engine::ui::Overflow::ResizeFreely;
  round->object().SetActive(false);
  view->roundNumber = round;
  auto* add = Child(root, "RoundAdd", 130, 0)->AddComponent<engine::ui::Sprite>();
  add->SetDepth(4);
  add->object().SetActive(false);
  view->roundAdd = add;
  engine::ui::Label* blind = LabelChild(root, "BlindNumber", "", 72, 100, 90, 6, kBlindNumberX, 0);
  blind->overflow = engine::ui::Overflow::ResizeFreely;
  blind->object().SetActive(false);
  view->blindNumber = blind;
  view->anime12BomberRoot = Child(root, "Bomber");
  view->fan_game_win = engine::SoundLibrary::Effect("fan_game_win");
  view->fan_game_lose = engine::SoundLibrary::Effect("fan_game_lose");
  view->fan_game_mid = engine::SoundLibrary::Effect("fan_game_mid");
  view->fan_start = engine::SoundLibrary::Effect("fan_start");
  view->fan_end = engine::SoundLibrary::Effect("fan_end");
  view->fan_turn = engine::SoundLibrary::Effect("fan_turn");
  view->fan_kakumei = engine::SoundLibrary::Effect("fan_kakumei");
  return *view;
}

// ---- queueing ----

void PopupView::Add(EventId id, const std::string& uniqueId, bool isKakumei) {
  (void)uniqueId;
  // The member id is ignored: event banners carry no icon, and only AddFinishPlayer fills iconId.
  Add(id, isKakumei);
}

void PopupView::Add(EventId id, bool isKakumei) {
  AnimeInfo info;
  // Comes first because it throws for an event without a banner, so nothing has been queued by
  // then.
  info.atlasName = GetSpName(id, isKakumei);
  switch (GroupOf(id)) {
    case Group::Match:
      info.clip = id == EventId::START_ROUND ? fan_start : fan_end;
      // The sound follows half a second after the animation has started, as PopupSub waits for
      // this delay after StartAnime.
      info.clipDelay = 0.5f;
      info.intervalAdjusts = {{23, 10}};
      break;
    case Group::Revolution: {
      info.clip = fan_kakumei;
      // Picks the longer variant without an interval adjustment. KAKUMEI with isKakumei false
      // becomes "hankakumei" and runs 45 frames; with true it runs 39 frames with the adjustment.
      // The _999, _666 and _777 events take the 39 frames whatever isKakumei says.
      const bool back = info.atlasName == "hankakumei" || id == EventId::KAKUMEI_GAESHI;
      info.frame = back ? 45 : 39;
      if (!back) info.intervalAdjusts = {{30, 10}};
      info.scale = 1.4f;
      break;
    }
    case Group::Plain:
      info.clip = fan_turn;
      break;
    case Group::Framed:
      info.clip = fan_turn;
      // Equal to the scale Build gives frameAnime, so the picture and the frame around it are
      // enlarged alike; syncFrame starts both together.
      info.scale = 1.33f;
      info.syncFrame = true;
      break;
  }
  if (id == EventId::_12BOMBER) {
    // The atlas also holds the number display's sprites, so the frames' prefix is given.
    engine::Ref<AtlasAnime> center = centerAnime;
    // Has to wait for the banner's turn: centerAnime is shared, and setting the prefix while
    // queueing would change the banner then on screen.
    info.onStart = [center] {
      if (center) center->prefix = "PopUp_text_12bomber_";
    };
  }
  AddAnime(std::move(info));
}

void PopupView::AddFinishPlayer(const DfPlayer& player, const std::string& uniqueId) {
  AnimeInfo info;
  switch (player.rank) {
    case DfGameRank::DAIFUGO:
      // Only this rank has two pictures, chosen by whether the player's id is 0.
      info.atlasName = player.id == 0 ? "daifugo_player" : "daifugo_cpu";
      info.clip = fan_game_win;
      break;
    case DfGameRank::FUGO:
      info.atlasName = "hugou";
      info.clip = fan_game_mid;
      break;
    case DfGameRank::HEIMIN:
      info.atlasName = "heimin";
      info.clip = fan_game_mid;
      break;
    case DfGameRank::HINMIN:
      info.atlasName = "hinmin";
      info.clip = fan_game_mid;
      break;
    case DfGameRank::DAIHINMIN:
      info.atlasName = "daihinmin";
      info.clip = fan_game_lose;
      break;
    case DfGameRank::NONE:
      // Thrown before AddAnime, so a player without a rank leaves the queue untouched.
      throw std::invalid_argument("rank=" + RankName(player.rank));
  }
  info.intervalAdjusts = {{29, 20}};
  info.scale = 1.2f;
  info.iconId = uniqueId;
  AddAnime(std::move(info));
}

void PopupView::AddSekigae() {
  AnimeInfo info;
  info.atlasName = "sekigae";
  info.frame = 45;
  info.intervalAdjusts = {{23, 15}};
  AddAnime(std::move(info));
}

// Opacity of a number label from kFadeFrom to the last frame. With 30 frames, frame 24 gives 6/6 =
// 1, frame 27 gives 3/6 = 0.5 and frame 30 gives 0. Banners of 24 frames or fewer return 0 at
// once, which also avoids dividing by zero; the max keeps later frames from going negative.
float PopupView::FadeTail(int f, int frames) {
  if (frames <= kFadeFrom) return 0;
  return std::max(0.0f, static_cast<float>(frames - f) / static_cast<float>(frames - kFadeFrom));
}

// Called from the banner's onStart, so the handlers are in place before PopupSub calls StartAnime.
// They hold the view by Ref and test it on each call, since it may be destroyed while the
// animation still holds them.
void PopupView::AttachRoundHandlers(int round) {
  AtlasAnime* center = centerAnime.get();
  if (!center) return;
  engine::Ref<PopupView> self(this);
  center->onStart += [self, round] {
    if (!self || !self->roundNumber) return;
    self->roundNumber->SetText(std::to_string(round));
    self->roundNumber->SetAlpha(1);
  };
  center->onUpdate += [self](int f) {
    PopupView* v = self.get();
    if (!v || f < kRoundAddFrom) return;
    // The label was given its text at the start but stays inactive until this frame. The sound is
    // tied to the frame as well, which is why AddStartRound sets no clip.
    if (f == kRoundAddFrom) {
      if (v->roundNumber) v->roundNumber->object().SetActive(true);
      if (v->roundAdd) v->roundAdd->object().SetActive(true);
      SoundManager::PlaySe(v->fan_turn);
    }
    if (engine::ui::Sprite* add = v->roundAdd.get()) {
      // The second animation counts from its own zero: center frame 12 shows sprite 000, frame 15
      // shows 003.
      add->SetSpriteNamePixelPerfect("add_PopUp_round_" + ThreeDigits(f - kRoundAddFrom));
    }
    if (f >= kFadeFrom && v->roundNumber && v->centerAnime) {
      v->roundNumber->SetAlpha(FadeTail(f, v->centerAnime->frame));
    }
  };
  center->onFinish += [self] {
    PopupView* v = self.get();
    if (!v) return;
    Hide(v->roundNumber);
    if (engine::ui::Sprite* add = v->roundAdd.get()) {
      // Drops the sprite's hold on the "round_add" atlas; AddStartRound loads it again for each
      // round banner.
      add->SetAtlas(nullptr);
      add->object().SetActive(false);
    }
  };
}

void PopupView::AddStartRound(int round) {
  engine::Ref<engine::ui::Sprite> add = roundAdd;
  // Starts when the banner is queued, and PopupSub does not wait for it, only for "round". loads_
  // keeps the task until a later LoadAtlas finds it done and removes it.
  loads_.push_back(LoadAtlas("round_add", [add](std::shared_ptr<engine::Atlas> atlas) {
    if (add) add->SetAtlas(std::move(atlas));
  }));
  AnimeInfo info;
  info.atlasName = "round";
  engine::Ref<PopupView> self(this);
  // Attaching is put off until the banner's turn; done while queueing, the round number would
  // appear over whichever banner is playing on the shared center.
  info.onStart = [self, round] {
    if (self) self->AttachRoundHandlers(round);
  };
  AddAnime(std::move(info));
}

void PopupView::AttachBlindHandlers(int count) {
  AtlasAnime* center = centerAnime.get();
  if (!center) return;
  engine::Ref<PopupView> self(this);
  center->onStart += [self, count] {
    PopupView* v = self.get();
    engine::ui::Label* label = v ? v->blindNumber.get() : nullptr;
    if (!label) return;
    // Active but transparent, so the slide from blindNumberStartX (630) to 140 is already under
    // way when frame kBlindShowAt reveals the label.
    label->object().SetActive(true);
    label->SetText(std::to_string(count));
    label->SetAlpha(0);
    label->object().SetLocalPosition({v->blindNumberStartX, 0, 0});
    MyTween::Add(label->object(), v->blindNumberAnimeTime)
        .Move({kBlindNumberX, 0, 0}, MyTween::EaseExpoOut);
  };
  center->onUpdate += [self](int f) {
    PopupView* v = self.get();
    engine::ui::Label* label = v ? v->blindNumber.get() : nullptr;
    if (!label || !v->centerAnime) return;
    if (f == kBlindShowAt) label->SetAlpha(1);
    if (f >= kFadeFrom) label->SetAlpha(FadeTail(f, v->centerAnime->frame));
  };
  center->onFinish += [self] {
    if (self) Hide(self->blindNumber);
  };
}

void PopupView::AddBlindCard(int blindCardNum) {
  AnimeInfo info;
  info.atlasName = "blind";
  info.clip = fan_turn;
  info.scale = 1.33f;
  info.syncFrame = true;
  engine::Ref<PopupView> self(this);
  info.onStart = [self, blindCardNum] {
    if (self) self->AttachBlindHandlers(blindCardNum);
  };
  AddAnime(std::move(info));
}

// While Popup is looping, a new entry only joins the queue and the loop reaches it by itself; a
// second loop would fight over centerAnime.
void PopupView::AddAnime(AnimeInfo info) {
  infoQueue.push_back(std::move(info));
  if (!isPlaying_) queueTask_ = Popup();
}

// ---- playing ----

engine::Task PopupView::Popup() {
  isPlaying_ = true;
  while (!infoQueue.empty()) {
    // Taken out of the queue before the wait, because AddAnime may append to infoQueue while the
    // banner plays.
    AnimeInfo info = std::move(infoQueue.front());
    infoQueue.pop_front();
    co_await PopupSub(std::move(info));
  }
  isPlaying_ = false;
}

engine::Task PopupView::PopupSub(AnimeInfo info) {
  engine::Ref<AtlasAnime> center = centerAnime;
  if (!center) co_return;
  auto onLoaded = [center](std::shared_ptr<engine::Atlas> atlas) {
    if (center) center->SetAtlas(std::move(atlas));
  };
  engine::Task loading = LoadAtlas(info.atlasName, onLoaded);
  co_await loading;
  // Checked again because the object may have been destroyed during the load.
  if (!center) co_return;
  // Runs after the atlas is set and before StartAnime, so an onStart can adjust the center or add
  // handlers for this run. Those handlers read the frame count only later, when it has been set
  // below.
  if (info.onStart) info.onStart();
  center->intervalAdjusts = info.intervalAdjusts;
  center->scale = info.scale;
  center->frame = info.frame;
  center->StartAnime();
  if (info.syncFrame && frameAnime) frameAnime->StartAnime();
  if (!info.iconId.empty() && iconAnime) {
    if (info.syncFrame) {
      iconAnime->StartAnime(info.iconId);
    } else {
      iconAnime->StartAnime2(info.iconId);
    }
  }
  if (info.clip) {
    // The end of the animation is looked at only after this delay, so a banner shorter than its
    // delay still lasts until the sound has begun.
    if (info.clipDelay != 0) co_await engine::Seconds(info.clipDelay);
    SoundManager::PlaySe(info.clip);
  }
  while (center && center->isPlaying()) co_await engine::NextFrame();
  if (center) center->SetAtlas(nullptr);
  co_await engine::NextFrame();  // the released atlas is freed with its last holder
}

// The name is taken by value because the coroutine can outlive the caller's string. onFinish is
// not called when the name is refused or the description fails to load; the task then simply ends,
// and the log is the only sign of it.
engine::Task PopupView::LoadAtlas(std::string atlasName, AtlasReady onFinish) {
  std::erase_if(loads_, [](const engine::Task& t) { return t.isDone(); });
  if (!engine::AssetFolder::IsSafeName(atlasName)) {
    engine::LogError("banner atlas name refused: " + atlasName);
    co_return;
  }
  std::string error;
  const std::string folder = (engine::Resources::assetsFolder() / "atlas").string();
  std::shared_ptr<engine::Atlas> atlas = engine::Atlas::Load(folder, atlasName, &error);
  if (!atlas) {
    engine::LogError("banner atlas " + atlasName + ": " + error);
    co_return;
  }
  // The picture comes from the asset bundle of the atlas's name, downloaded at boot; without a
  // bundle store the one beside the description stays. After a failed load the banner runs
  // its frames and sound without a picture.
  auto onLoaded = [atlas, onFinish](std::shared_ptr<engine::Texture> texture) {
    // With no texture from the bundle the atlas keeps the one it has, and onFinish still receives
    // it.
    if (texture) atlas->SetTexture(std::move(texture));
    if (onFinish) onFinish(atlas);
  };
  engine::Task loading = services::Services::Server().LoadBundleTexture(atlasName, onLoaded);
  co_await loading;
}

engine::Task PopupView::AddBomber(std::vector<DfCard::Number> numbers,
                                  std::function<void(DfCard::Number)> onNumber) {
  isPlaying_ = true;
  std::shared_ptr<engine::Atlas> atlas;
  // Captured by reference: the variable lives in this coroutine's frame, and the load is awaited
  // before it is read.
  auto onLoaded = [&atlas](std::shared_ptr<engine::Atlas> a) { atlas = a; };
  engine::Task loading = LoadAtlas("_12bomber", onLoaded);
  co_await loading;
  TableTemplates::EnsureRegistered();
  // Ten above the center sprite, which Build puts at 2, so normally 12; plain 10 when there is no
  // center.
  int depth = centerAnime && centerAnime->sprite ? centerAnime->sprite->depth() + 10 : 10;
  for (DfCard::Number number : numbers) {
    auto* display =
        CreateTemplate::Create<Anime12Bomber>(anime12BomberRoot.get(), anime12BomberTemplate);
    if (!display) continue;
    // The display may be gone by the time its animation ends, so it is reached through this
    // reference afterwards and cleared and destroyed only if it still exists.
    engine::Ref<Anime12Bomber> kept(display);
    display->Init(number, atlas, depth);
    co_await display->Anime(onNumber);
    if (Anime12Bomber* d = kept.get()) {
      d->Clear();
      engine::Object::Destroy(&d->object());
    }
  }
  co_await engine::NextFrame();
  atlas.reset();
  co_await engine::NextFrame();
  // Lowered only after the last display is destroyed, the local atlas reference is dropped and a
  // further frame has passed, so whoever waits on isPlaying goes on after the cleanup.
  isPlaying_ = false;
}

}  // namespace daifugo
