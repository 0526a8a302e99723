// The player card every player row derives from: name, friend id (spaced in threes) and the
// icon. The icon comes from the icon cache when the card is active with a player it has not
// loaded yet; a late icon is applied only if the card still shows that player.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureWidget.h"

namespace daifugo {

class PlayerView : public engine::Component {
 public:
  static constexpr const char* kTemplate = "PlayerView";

  engine::Ref<engine::ui::TextureWidget> icon;
  engine::Ref<engine::ui::Label> nameLabel;
  engine::Ref<engine::ui::Label> friendIdLabel;  // may be absent
  bool autoSetOwn = false;
  bool loadedIcon = false;

  const std::string& uniqueId() const { return uniqueId_; }
  const std::string& friendId() const { return friendId_; }
  const std::string& playerName() const { return playerName_; }

  void SetPlayer(const std::string& uniqueId, const std::string& playerName,
                 const std::string& friendId);
  void SetPlayerOwn();
  void LoadIcon();
  // Drops a pending icon delivery (rows recycled for another player call it first).
  void CancelLoadIcon();

  // A blank before positions 3, 7, 11... that do not hold one: "123456789" -> "123 456 789".
  static std::string InsertSpace(const std::string& friendId);

  // The card's tree on a root: a row base, the icon, the name and the friend id.
  static void Build(engine::Object& root);

 protected:
  void Start() override;
  void OnEnable() override;
  // Adds the card's widgets under root (shared with the rows that derive from the card).
  static void BuildCard(engine::Object& root, PlayerView& view, float iconX);

 private:
  std::string uniqueId_;
  std::string friendId_;
  std::string playerName_;
  bool started_ = false;
  std::uint64_t iconTicket_ = 0;  // this card's pending icon delivery
};

}  // namespace daifugo
