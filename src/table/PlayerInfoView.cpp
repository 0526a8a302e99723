/*
 * Draws one seat's panel and keeps it in step with the roster member bound to it and with the
 * seat's hand. Build creates the widgets and wires them to the component; Start then works out the
 * slide positions and subscribes to the hand. Binding goes through SetPlayerInfo or
 * SetPlayerInfoIf, after which the member's change event refreshes the panel through
 * UpdatePlayerInfo until RemovePlayerInfo ends the subscription. Turn, sign and rank calls change
 * only the marks, mostly through short tweens, and clicks are passed to the listener found on the
 * game controller.
 */
#include "table/PlayerInfoView.h"

#include <stdexcept>

#include "engine/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiRoot.h"
#include "foundation/storage/Config.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"
#include "table/VoiceChatIndicator.h"

namespace daifugo {
namespace {

using engine::Vec3;

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kSlideOutSeconds = 0.3f;
constexpr float kSlideInSeconds = 0.5f;
constexpr float kSignOutSeconds = 0.1f;
constexpr float kSignInSeconds = 0.2f;
constexpr float kCursorSeconds = 0.5f;
constexpr float kSpotlightInSeconds = 0.4f;
constexpr float kSpotlightOutSeconds = 0.3f;
constexpr float kChatHoldSeconds = 0.5f;
constexpr float kChatRiseSeconds = 0.2f;
constexpr float kChatRise = 10;

// In these helpers a missing object counts as hidden and showing it does nothing, so a panel wired
// with only some of its parts still works.
bool Shown(const engine::Object* o) {
  return o && o->activeSelf();
}

template <class W>
bool Shown(const engine::Ref<W>& w) {
  W* p = w.get();
  return p && p->object().activeSelf();
}

template <class W>
void Show(const engine::Ref<W>& w, bool shown) {
  if (W* p = w.get()) p->object().SetActive(shown);
}

void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* p = o.get()) p->SetActive(shown);
}

}  // namespace

// Sign::None has no sprite and throws like an unknown value, so callers must handle it before
// asking for a name.
std::string_view PlayerInfoView::SignSpriteName(Sign sign) {
  switch (sign) {
    case Sign::Wait:
      return "wait_sign";
    case Sign::Ready:
      return "ok_sign";
    case Sign::Pass:
      return "pass_sign";
    case Sign::Skip:
      return "skip_sign";
    case Sign::None:
      break;
  }
  throw std::invalid_argument("sign=" + std::to_string(static_cast<int>(sign)));
}

PlayerInfoView& PlayerInfoView::Build(engine::Object& root, bool isUser) {
  using namespace uibuild;
  engine::ui::Sprite* spot =
      SpriteChild(root, "Spotlight", std::string(kAtlas), "turn_spotlight", 220, 150, 0, 0, -10);
  SpriteChild(root, "Base", std::string(kAtlas), "player_panel_base", 150, 160, 1, 0, -14);
  // The touch area has the size and offset of the base plate, so the whole panel reacts, not just
  // the icon.
  auto* hit = root.AddComponent<engine::ui::BoxCollider>();
  hit->size = {150, 160};
  hit->center = {0, -14};
  auto* iconObject = Child(root, "Icon");
  auto* iconWidget = iconObject->AddComponent<engine::ui::TextureWidget>();
  iconWidget->SetSize(96, 96);
  iconWidget->SetDepth(2);
  auto* frame =
      SpriteChild(root, "Frame", std::string(kAtlas), "player_icon_frame_norank", 112, 112, 3);
  engine::ui::Label* name = LabelChild(root, "Name", "", 22, 150, 30, 5, 0, -74);
  auto* plate = SpriteChild(root, "Mai", std::string(kAtlas), "hand_count_base", 64, 36, 6, 52, 40);
  engine::ui::Label* mai = LabelChild(plate->object(), "Label", "", 22, 60, 30, 7);
  auto* cursorSprite =
      SpriteChild(root, "Cursor", std::string(kAtlas), "turn_cursor", 50, 44, 9, 0, 92);
  auto* signWidget = SpriteChild(root, "Sign", std::string(kAtlas), "wait_sign", 120, 52, 8, 0, 0);
  auto* chat = SpriteChild(root, "Chat", std::string(kAtlas), "chat_bubble", 160, 72, 10, 70, 90);
  engine::ui::Label* chatText = LabelChild(chat->object(), "Label", "", 22, 140, 44, 11, 0, 6);
  chatText->SetColor(kTextDark);  // the bubble is white
  auto* voice =
      SpriteChild(root, "Voice", std::string(kAtlas), "voice_chat_on", 32, 32, 6, -52, 40);

  // Adding the component wakes it while its references are still empty, so the first HideParts
  // finds no widgets to hide.
  auto* view = root.AddComponent<PlayerInfoView>();
  view->isUser = isUser;
  view->spotlightSprite = spot;
  view->soptlight = &spot->object();
  view->icon = iconWidget;
  view->frameSprite = frame;
  view->labelName = name;
  view->labelMai = mai;
  view->cursor = &cursorSprite->object();
  view->signSprite = signWidget;
  view->chatRoot = chat;
  view->chatLabel = chatText;
  view->voiceChatIndicator = &voice->object();
  voice->object().AddComponent<VoiceChatIndicator>();
  view->rankMedalView = &RankMedalView::Build(root, -46, 46);
  auto* hand = Child(root, "Tefuda")->AddComponent<TefudaView>();
  view->tefuda = hand;
  view->HideParts();  // the widgets were wired only after the component woke
  return *view;
}

void PlayerInfoView::Awake() {
  HideParts();
}

// Runs from Awake and again from Build, so it must bear repetition. It also records the cursor's
// resting place, to which OnStartTurn and SetCursor return it; it must therefore run before the
// cursor is first moved.
void PlayerInfoView::HideParts() {
  if (!rankMedalView) rankMedalView = object().GetComponent<RankMedalView>();
  Show(chatRoot, false);
  Show(signSprite, false);
  Show(voiceChatIndicator, false);
  if (engine::Object* c = cursor.get()) posCursor = c->localPosition();
  sign = Sign::None;
}

void PlayerInfoView::Start() {
  // The first component that implements the listener interface wins. It is stored as a component
  // reference and cast back in Controller, so a destroyed controller reads as none.
  if (engine::Object* c = engine::Object::FindWithTag("GameController")) {
    for (engine::Component* comp : c->GetComponents<engine::Component>()) {
      if (dynamic_cast<PlayerInfoViewListener*>(comp)) {
        ctl_ = comp;
        break;
      }
    }
  }
  posInside = object().localPosition();
  const engine::ui::UiRoot* root = engine::ui::UiRoot::Find(object());
  const int activeHeight = root ? root->activeHeight() : 1136;
  // At least 1, because the next line divides by it.
  const int screenHeight = std::max(1, engine::Screen::height());
  // The screen's width in UI units, multiplied before dividing so that integer division loses
  // little. A 640 by 1136 screen with an active height of 1136 gives 640, and the outside position
  // is then 320 + 100 = 420 from the centre.
  const int across = activeHeight * engine::Screen::width() / screenHeight;
  float x = static_cast<float>(across) * 0.5f + 100;
  // A panel left of the centre leaves to the left, any other to the right.
  if (object().position().x < 0) x = -x;
  posOutside = {x, posInside.y, 0};
  // OnEnable subscribes to the hand only once this is set, so the first subscription is made here
  // and later ones on each re-enable.
  started_ = true;
  SubscribeHand();
  SetRank(DfGameRank::NONE, DfGameRank::NONE);
  Show(cursor, false);
  Show(soptlight, false);
  ShowMai(false);
}

void PlayerInfoView::ShowMai(bool shown) {
  // The count sits on its plate; both show and hide together.
  engine::ui::Label* label = labelMai.get();
  if (!label) return;
  // When the label hangs directly on the panel, only the label is switched; switching its parent
  // would hide the whole panel.
  engine::Object* plate = label->object().parent();
  (plate && plate != &object() ? *plate : label->object()).SetActive(shown);
}

void PlayerInfoView::OnEnable() {
  // A panel switched off and on again follows its hand again.
  if (started_) SubscribeHand();
}

void PlayerInfoView::SubscribeHand() {
  // Start and OnEnable both come here; without the test a removed card would update the count
  // twice.
  if (handSubscribed_) return;
  if (TefudaView* hand = tefuda.get()) {
    handRemove_ = hand->onRemove.Add([this] { UpdateTefuda(); });
    handSubscribed_ = true;
  }
}

void PlayerInfoView::OnDisable() {
  // Switching the panel off also unbinds its member. Switching it on again restores only the hand
  // subscription, so the member has to be set anew.
  RemovePlayerInfo();
  if (handSubscribed_) {
    if (TefudaView* hand = tefuda.get()) hand->onRemove.Remove(handRemove_);
    handSubscribed_ = false;
  }
}

void PlayerInfoView::OnDestroy() {
  RemovePlayerInfo();
}

PlayerInfoViewListener* PlayerInfoView::Controller() const {
  return dynamic_cast<PlayerInfoViewListener*>(ctl_.get());
}

// ---- binding a member ----

void PlayerInfoView::Bind(Member* member) {
  member_ = member ? member->ref() : services::MemberRef();
}

void PlayerInfoView::SetPlayerInfo(Member* member, bool withAnime, int num) {
  // Must come before Bind: it unsubscribes from the member still held in member_, which the new
  // binding overwrites.
  RemovePlayerInfo();
  Bind(member);
  playerNum = num;
  UpdatePlayerInfo(withAnime);
}

void PlayerInfoView::SetPlayerInfoIf(Member* member, bool withAnime) {
  // A null member or the one already bound keeps the binding and its subscription, and the call is
  // just a refresh. SetPlayerInfo with null, by contrast, unbinds.
  if (member && member != playerInfo()) {
    RemovePlayerInfo();
    Bind(member);
  }
  UpdatePlayerInfo(withAnime);
}

void PlayerInfoView::UpdatePlayerInfo(bool withAnime) {
  // Updates are dropped while the panel slides out; the end of that slide performs a full update
  // with whatever member is bound by then.
  if (inAnime) return;
  if (!withAnime) {
    UpdatePlayerInfo();
    return;
  }
  const std::int32_t old = uniqueId;
  const Member* member = playerInfo();
  // The id shown last is compared with the new one, so a change of name or icon on the same member
  // does not slide. The user's own panel never slides.
  uniqueId = member ? member->uniqueId() : kEmptySeatId;
  if (uniqueId == old || isUser) {
    UpdatePlayerInfo();
    return;
  }
  SlideForNewMember();
}

void PlayerInfoView::SlideForNewMember() {
  inAnime = true;
  MyTween& out = MyTween::Add(object(), kSlideOutSeconds);
  out.Move(posOutside, MyTween::EaseExpoIn);
  engine::Ref<PlayerInfoView> self(this);
  // The panel may be destroyed before the tween ends, so the handler holds a reference that then
  // reads as none.
  out.OnFinish += [self] {
    PlayerInfoView* view = self.get();
    if (!view) return;
    // The content changes while the panel is off screen. The flag is cleared before the slide back
    // in, so updates during that second part take effect at once.
    view->UpdatePlayerInfo();
    view->inAnime = false;
    MyTween::Move(view->object(), view->posInside, kSlideInSeconds);
  };
}

void PlayerInfoView::UpdatePlayerInfo() {
  Member* member = playerInfo();
  // Without a member the widgets keep what they show; SetWait is what draws an empty seat.
  if (!member) return;
  services::OnlinePlay& online = services::Services::Online();
  // Set before the voice chat update below, which looks up the voice state by this id.
  uniqueId = member->uniqueId();
  if (labelName) labelName->SetText(member->name());
  if (engine::ui::TextureWidget* w = icon.get()) {
    w->SetTexture(member->icon() ? member->icon() : UiArt::Icon("icon_default"));
    // Grey marks a human who has dropped out. Computer players are never greyed, nor is anyone
    // when the IsZenkoku or IsStandalone mode is on.
    const bool grey =
        !online.IsZenkoku() && !online.IsStandalone() && !member->isOnline() && !member->isNpc();
    w->SetColor(grey ? kGrey : engine::Color::White());
  }
  // Another member's hand is open or closed by his own openTefuda setting, which may have changed
  // with this update, so the cards are turned again.
  if (isUser && !IsOwn()) UpdateReverse();
  if (isEnableReadySign) FollowReady();
  UpdateEnabaleVoiceChat();
  // This method is itself the change handler, so the flag keeps each refresh from adding one more
  // subscription. It is cleared only on unbinding.
  if (!addOnChange) {
    addOnChange = true;
    memberChange_ = member->onChange().Add([this] { UpdatePlayerInfo(); });
  }
}

void PlayerInfoView::RemovePlayerInfo() {
  // A member already freed took its change event, and this subscription, with it.
  if (Member* member = playerInfo(); member && addOnChange) {
    member->onChange().Remove(memberChange_);
  }
  member_.Reset();
  addOnChange = false;
  if (engine::Object* v = voiceChatIndicator.get()) {
    services::Services::Online().LeftVoiceIndicator(*v);
  }
}

void PlayerInfoView::SetWait() {
  RemovePlayerInfo();
  Show(signSprite, false);
  // Set directly instead of through SetSign, which would fade the sign out; here it vanishes at
  // once.
  sign = Sign::None;
  if (engine::ui::TextureWidget* w = icon.get()) {
    w->SetTexture(UiArt::Icon("icon_empty"));
    w->SetColor(engine::Color::White());
  }
  // With the id emptied, the next animated update that finds a member sees a new id and slides the
  // panel.
  uniqueId = kEmptySeatId;
  if (labelName) labelName->SetText("");
  Show(voiceChatIndicator, false);
}

bool PlayerInfoView::IsOwn() const {
  const Member* member = playerInfo();
  return member && member->uniqueId() == services::Services::Online().GetUniqueId();
}

// ---- marks ----

void PlayerInfoView::SetRank(DfGameRank r, DfGameRank rankZenkai) {
  rank_ = r;
  RankMedalView* medal = rankMedalView.get();
  if (!medal) return;
  // Without a rank in this game the medal falls back to rankZenkai. A real rank also hides the
  // card count, and passing NONE later does not bring it back; OnStartRound does.
  if (r == DfGameRank::NONE) {
    medal->SetRankZenkai(rankZenkai, playerNum);
  } else {
    medal->SetRank(r, playerNum);
    ShowMai(false);
  }
  if (engine::ui::Sprite* f = frameSprite.get()) {
    // Read after the medal was updated, since the frame follows what the medal really shows and
    // not the rank passed in.
    const bool medalShown = Shown(medal->medalRoot.get());
    f->SetSpriteName(medalShown ? "player_icon_frame" : "player_icon_frame_norank");
  }
}

void PlayerInfoView::ShowSignSprite(Sign s) {
  engine::ui::Sprite* w = signSprite.get();
  if (!w) return;
  w->object().SetActive(true);
  w->SetSpriteName(std::string(SignSpriteName(s)));
  w->SetAlpha(0);
  MyTween::Add(w->object(), kSignInSeconds).FadeIn();
}

void PlayerInfoView::SetSign(Sign s) {
  // Repeating the current sign does nothing, so a ready sign does not fade in again each time the
  // member's record changes.
  if (s == sign) return;
  if (s != Sign::None) SignSpriteName(s);  // refuses a value outside the four before any change
  // Recorded even when there is no sprite to draw, so the logical sign stays right without a
  // widget.
  sign = s;
  engine::ui::Sprite* w = signSprite.get();
  if (!w) return;
  if (s != Sign::None) {
    ShowSignSprite(s);
    return;
  }
  if (!w->object().activeSelf()) return;
  MyTween& out = MyTween::Add(w->object(), kSignOutSeconds);
  out.FadeOut();
  engine::Ref<engine::Object> o(&w->object());
  // The object is switched off only after the fade; doing it at once would cut the fade short.
  out.OnFinish += [o] {
    if (engine::Object* p = o.get()) p->SetActive(false);
  };
}

void PlayerInfoView::FollowReady() {
  const Member* member = playerInfo();
  SetSign(member && member->isReady() ? Sign::Ready : Sign::None);
}

void PlayerInfoView::SetEnableReadySign(bool isEnable) {
  isEnableReadySign = isEnable;
  // Switching the ready sign off, or on with nobody bound, clears whatever sign is showing, a pass
  // or skip included.
  if (isEnable && playerInfo()) {
    FollowReady();
  } else {
    SetSign(Sign::None);
  }
}

void PlayerInfoView::OnStartRound() {
  SetSign(Sign::None);
  // The count's text is set before its plate appears, so the old number is never seen. An empty
  // hand does not show the plate.
  UpdateTefuda();
  TefudaView* hand = tefuda.get();
  if (hand && !hand->cards().empty()) ShowMai(true);
}

void PlayerInfoView::UpdateTefuda() {
  if (TefudaView* hand = tefuda.get(); hand && labelMai) {
    // A hand of 13 cards reads "13M".
    labelMai->SetText(std::to_string(hand->cards().size()) + "M");
  }
  UpdateReverse();
}

void PlayerInfoView::UpdateReverse() {
  TefudaView* hand = tefuda.get();
  if (!hand) return;
  const bool open = IsOpenTefuda();
  for (const engine::Ref<CardSprite>& card : hand->cards()) {
    if (CardSprite* sp = card.get()) sp->SetReverse(!open);
  }
}

bool PlayerInfoView::IsOpenTefuda() const {
  const Member* member = playerInfo();
  // Only the user's panel can show faces, and only for his own hand or for a member who allows his
  // to be seen. hideTefuda overrides both, which keeps the hand covered for a spectator who may
  // yet take the seat.
  return isUser && !hideTefuda && member && (IsOwn() || member->openTefuda());
}

void PlayerInfoView::OnStartTurn(TweenList& animeTweens, PlayerInfoView* lastView) {
  SetSign(Sign::None);
  engine::Object* lastCursor = lastView ? lastView->cursor.get() : nullptr;
  // Taken before the old cursor is switched off, so that the new one can start from the same spot
  // and seem to travel. With no previous view it starts from the world origin.
  const Vec3 from = lastCursor ? lastCursor->position() : Vec3::Zero();
  if (lastCursor) lastCursor->SetActive(false);
  // If the last view is this very panel, its cursor has just been switched off above, so it passes
  // this test and is moved and tweened like any other.
  if (engine::Object* c = cursor.get(); c && !c->activeSelf()) {
    c->SetActive(true);
    c->SetPosition(from);
    // The start is a world position, since it comes from another panel, while the goal is the
    // cursor's local resting place on this one.
    animeTweens.push_back(&MyTween::Move(*c, posCursor, kCursorSeconds));
  }
  if (engine::Object* s = soptlight.get(); s && !s->activeSelf() && spotlightSprite) {
    s->SetActive(true);
    spotlightSprite->SetAlpha(0);
    animeTweens.push_back(&MyTween::Add(*s, kSpotlightInSeconds).FadeIn());
  }
}

void PlayerInfoView::OnEndTurn(TweenList& animeTweens, bool changeCurrentPlayer) {
  (void)animeTweens;  // the fade-out is not waited for
  // The spotlight stays lit when the same player keeps the turn. The cursor is left alone either
  // way, as the next OnStartTurn needs its position.
  if (!changeCurrentPlayer) return;
  engine::Object* s = soptlight.get();
  if (!s || !spotlightSprite) return;
  MyTween& out = MyTween::Add(*s, kSpotlightOutSeconds);
  out.FadeOut();
  engine::Ref<engine::Object> o(s);
  out.OnFinish += [o] {
    if (engine::Object* p = o.get()) p->SetActive(false);
  };
}

void PlayerInfoView::SetCursor(bool isCurrent) {
  SetSign(Sign::None);
  if (engine::Object* c = cursor.get()) {
    // The instant form of the turn marks. Running tweens are discarded first, or they would go on
    // moving the cursor and fading the light after the values set here.
    MyTween::Discard(*c);
    c->SetActive(isCurrent);
    c->SetLocalPosition(posCursor);
  }
  if (engine::Object* s = soptlight.get()) {
    MyTween::Discard(*s);
    s->SetActive(isCurrent);
    // A discarded fade may have left the light partly transparent, so full opacity is restored.
    if (spotlightSprite) spotlightSprite->SetAlpha(1);
  }
}

// ---- other ----

void PlayerInfoView::DispScore(bool disp) {
  const Member* member = playerInfo();
  if (!member) return;
  if (labelName) {
    labelName->SetText(disp ? std::to_string(member->point()) + "pt" : member->name());
  }
  // The sprite is disabled rather than its object deactivated, so the sign's own state survives
  // and returns when the score goes away.
  if (engine::ui::Sprite* s = signSprite.get()) s->SetEnabled(!disp);
}

void PlayerInfoView::UpdateEnabaleVoiceChat() {
  engine::Object* indicator = voiceChatIndicator.get();
  if (!indicator) return;
  services::OnlinePlay& online = services::Services::Online();
  const bool usable = Config::IsVoiceChatPossible() && Config::instance().IsEnableVoiceChat();
  const Member* member = playerInfo();
  if (!usable || !member) {
    indicator->SetActive(false);
    return;
  }
  // The indicator joins only when there is a voice state for this id; whether it is visible
  // depends on the member's setting alone.
  if (online.GetVoicePlayerState(uniqueId)) online.JoinVoiceIndicator(*indicator, uniqueId);
  indicator->SetActive(member->voiceChat() != static_cast<int>(Config::EnumVoiceChat::OFF));
}

void PlayerInfoView::SetChatMessageView(const std::string& message) {
  chatTask_ = ChatBubble(message);
}

// The text is taken by value because the coroutine outlives the call, and a reference to the
// caller's string could dangle after the first wait.
engine::Task PlayerInfoView::ChatBubble(std::string message) {
  engine::ui::Widget* bubble = chatRoot.get();
  if (!bubble) co_return;
  engine::Ref<engine::ui::Widget> kept(bubble);
  bubble->object().SetActive(true);
  bubble->SetAlpha(1);
  if (chatLabel) chatLabel->SetText(message);
  co_await engine::Seconds(kChatHoldSeconds);
  // The panel may have been destroyed during the hold, so the bubble is tested after each wait
  // before it is touched.
  if (!kept) co_return;
  // Remembered so the bubble can be put back after its rise; without that each message would start
  // 10 units higher than the last.
  const Vec3 home = kept->object().localPosition();
  MyTween& rise = MyTween::Add(kept->object(), kChatRiseSeconds);
  rise.Move(home + Vec3{0, kChatRise, 0}).FadeOut();
  engine::Ref<MyTween> tw(&rise);
  {
    // A tween that no longer exists counts as finished, so the wait cannot hang on a removed one.
    engine::Until ready([tw] { return !tw || !tw->isRunning(); });
    co_await ready;
  }
  if (!kept) co_return;
  kept->object().SetLocalPosition(home);
  kept->object().SetActive(false);
}

bool PlayerInfoView::tweening() const {
  const MyTween* tw = object().GetComponent<MyTween>();
  return tw && tw->isRunning();
}

// A slide needs two skips, out and back in. The limit of 8 keeps the loop finite should finish
// handlers go on starting new tweens.
void PlayerInfoView::SkipAnime() {
  // A skipped slide-out starts the slide-in from its finish event; skip until none runs.
  for (int guard = 0; guard < 8 && tweening(); ++guard) object().GetComponent<MyTween>()->Skip();
}

std::string PlayerInfoView::ToStringDebug() const {
  const engine::Object* parent = object().parent();
  const Member* member = playerInfo();
  return "parent=" + (parent ? parent->name() : std::string("null")) +
         ",info=" + (member ? member->name() : std::string("null")) +
         ",dfIf=" + std::to_string(member ? member->dfId() : -1);
}

void PlayerInfoView::OnUiMessage(const engine::ui::UiMessage& message) {
  PlayerInfoViewListener* listener = Controller();
  if (!listener) return;
  if (message.name == engine::ui::kOnClick) {
    listener->ChangeUserView(*this);
  } else if (message.name == engine::ui::kOnPress) {
    // Sent on press and on release with the matching flag, so the scores can show for as long as
    // the panel is held.
    listener->DispScores(message.pressed);
  }
}

}  // namespace daifugo
