/*
 * Shows the spectator count and a row of icons, redrawn from the full spectator list on each
 * roster event. Build creates the widgets, Start draws once and subscribes, and OnDestroy
 * unsubscribes. UpdateAudiences hands each visible slot to LoadIcon, which sets a picture at once
 * and may replace it when the fetch completes.
 */
#include "table/AudiencesInfo.h"

#include <string>

#include "engine/Object.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {

AudiencesInfo& AudiencesInfo::Build(engine::Object& root, int slots) {
  auto* view = root.AddComponent<AudiencesInfo>();
  view->label = uibuild::LabelChild(root, "Label", "", 20, 70, 50, 40);
  for (int i = 0; i < slots; ++i) {
    // Slots start at x = 60, 104, 148 and so on: 40 wide with a gap of 4.
    engine::Object* slot = uibuild::Child(root, "Icon" + std::to_string(i), 60.0f + 44 * i, 0);
    auto* icon = slot->AddComponent<engine::ui::TextureWidget>();
    icon->SetSize(40, 40);
    icon->SetDepth(40);
    view->icons.push_back(icon);
  }
  return *view;
}

void AudiencesInfo::Start() {
  UpdateAudiences();
  // The handler captures a bare this, so it must be removed before the component goes away.
  roster_ = services::Services::Online().onUpdatePlayerInfo().Add([this] { UpdateAudiences(); });
  subscribed_ = true;
}

void AudiencesInfo::OnDestroy() {
  // OnDestroy can come without Start having run; the flag keeps an unset handle from being
  // removed.
  if (subscribed_) services::Services::Online().onUpdatePlayerInfo().Remove(roster_);
  subscribed_ = false;
}

void AudiencesInfo::UpdateAudiences() {
  const std::vector<services::RoomMember*> audiences = services::Services::Online().Audiences();
  const std::size_t n = audiences.size();
  if (n == 0) {
    // The subscription outlives the hiding, so a later roster event can show the panel again.
    object().SetActive(false);
    return;
  }
  object().SetActive(true);
  // The number counts the whole list, including spectators beyond the last icon slot.
  if (label) label->SetText("観戦\r\n" + std::to_string(n) + "人");
  for (std::size_t i = 0; i < icons.size(); ++i) {
    engine::ui::TextureWidget* slot = icons[i].get();
    if (!slot) continue;
    // The bound is tested first, since there may be more slots than spectators.
    const bool shown = i < n && audiences[i] != nullptr;
    slot->object().SetActive(shown);
    if (shown) {
      LoadIcon(*slot, *audiences[i]);
    } else {
      slot->SetTexture(nullptr);
    }
  }
}

void AudiencesInfo::LoadIcon(engine::ui::TextureWidget& slot, const services::RoomMember& member) {
  // The fetch can finish after the slot is destroyed, so the callback holds a Ref and checks it
  // instead of using the reference.
  engine::Ref<engine::ui::TextureWidget> kept(&slot);
  auto icon = services::Services::Server().GetIcon(std::to_string(member.uniqueId()),
                                                   [kept](services::GameServer::Icon fetched) {
                                                     // The spectator may have left meanwhile; a
                                                     // hidden slot drops the late icon.
                                                     engine::ui::TextureWidget* s = kept.get();
                                                     if (s && s->object().activeSelf())
                                                       s->SetTexture(std::move(fetched));
                                                   });
  // Without an icon at hand the default picture stands in until the callback delivers one.
  slot.SetTexture(icon ? icon : UiArt::Icon("icon_default"));
}

}  // namespace daifugo
