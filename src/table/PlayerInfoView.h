// One seat's panel at the table: the member's name (or points while pressed), icon (grey when
// the member is offline), hand count, rank medal and frame, status sign, turn cursor and
// spotlight, chat bubble, voice indicator and the seat's hand view. Exactly one panel of a
// table is the bottom panel (`isUser`): the local user's seat, or the seat being watched.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/UiMessage.h"
#include "engine/ui/Widget.h"
#include "foundation/ui/RankMedalView.h"
#include "rules/DfGameRank.h"
#include "services/MemberRef.h"
#include "services/RoomMember.h"
#include "table/PlayerInfoViewListener.h"
#include "table/TefudaView.h"
#include "table/TweenList.h"

namespace daifugo {

class PlayerInfoView : public engine::Component, public engine::ui::UiMessageReceiver {
 public:
  enum class Sign { None = 0, Wait = 1, Ready = 2, Pass = 3, Skip = 4 };
  using Member = services::RoomMember;

  static constexpr std::int32_t kEmptySeatId = INT32_MIN;
  static constexpr std::string_view kAtlas = "table";

  // The sprite of a sign; throws std::invalid_argument("sign=N") for a value outside the four.
  static std::string_view SignSpriteName(Sign sign);
  // The panel's widgets and its hand view ("Tefuda") under root; the scene places them.
  static PlayerInfoView& Build(engine::Object& root, bool isUser);

  bool isUser = false;
  engine::Ref<TefudaView> tefuda;
  engine::Ref<engine::ui::Sprite> signSprite;
  engine::Ref<engine::ui::Label> labelMai;
  engine::Ref<engine::ui::Label> labelName;
  engine::Ref<engine::ui::TextureWidget> icon;
  engine::Ref<engine::Object> cursor;
  engine::Ref<engine::Object> soptlight;
  engine::Ref<engine::ui::Sprite> frameSprite;
  bool hideTefuda = false;
  std::int32_t uniqueId = kEmptySeatId;
  engine::Vec3 posOutside;
  engine::Vec3 posInside;
  int playerNum = 4;
  engine::Ref<engine::ui::Sprite> spotlightSprite;
  engine::Ref<RankMedalView> rankMedalView;
  engine::Vec3 posCursor;
  bool addOnChange = false;
  bool inAnime = false;
  bool isEnableReadySign = false;
  Sign sign = Sign::None;
  engine::Ref<engine::ui::Widget> chatRoot;
  engine::Ref<engine::ui::Label> chatLabel;
  engine::Ref<engine::Object> voiceChatIndicator;

  DfGameRank rank() const { return rank_; }
  // The bound member, or none (also once the roster has freed it).
  Member* playerInfo() const { return member_.get(); }

  // ---- binding a member ----
  void SetPlayerInfo(Member* member, bool withAnime, int playerNum);
  void SetPlayerInfoIf(Member* member, bool withAnime);
  void UpdatePlayerInfo(bool withAnime);
  // The refresh; also the handler of the member's change event.
  void UpdatePlayerInfo();
  // Unbinds the member; one already freed is only forgotten.
  void RemovePlayerInfo();
  void SetWait();
  bool isWait() const { return playerInfo() == nullptr; }
  bool IsOwn() const;

  // ---- marks ----
  void SetRank(DfGameRank rank, DfGameRank rankZenkai);
  void SetSign(Sign sign);
  void SetEnableReadySign(bool isEnable);
  void OnStartRound();
  void UpdateTefuda();
  void UpdateReverse();
  bool IsOpenTefuda() const;
  void OnStartTurn(TweenList& animeTweens, PlayerInfoView* lastView);
  void OnEndTurn(TweenList& animeTweens, bool changeCurrentPlayer);
  void SetCursor(bool isCurrent);
  // Shows or hides the hand count with its plate.
  void ShowMai(bool shown);

  // ---- other ----
  void DispScore(bool disp);
  void UpdateEnabaleVoiceChat();
  void SetChatMessageView(const std::string& message);
  bool tweening() const;
  void SkipAnime();
  std::string ToStringDebug() const;

  void OnUiMessage(const engine::ui::UiMessage& message) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideParts();
  void SubscribeHand();
  void Bind(Member* member);
  void SlideForNewMember();
  void FollowReady();
  void ShowSignSprite(Sign sign);
  engine::Task ChatBubble(std::string message);
  PlayerInfoViewListener* Controller() const;

  // Held weakly: the roster frees a member when he leaves the room or the room ends.
  services::MemberRef member_;
  engine::EventHandle memberChange_ = 0;
  engine::EventHandle handRemove_ = 0;
  bool handSubscribed_ = false;
  bool started_ = false;
  DfGameRank rank_ = DfGameRank::NONE;
  engine::Ref<engine::Component> ctl_;
  engine::Task chatTask_;
};

}  // namespace daifugo
