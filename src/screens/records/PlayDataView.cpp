/*
 * Builds and fills a row for one played round. Build creates the labels and icon widgets and keeps
 * the widgets in icons; SetPlayData writes a round into them and can be called again when the row
 * is reused. As pictures may arrive after such a reuse, ids_ holds the player each slot currently
 * stands for, and the picture callback checks it before drawing.
 */
#include "screens/records/PlayDataView.h"

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureWidget.h"
#include "foundation/ui/UiBuild.h"
#include "records/RecordTime.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// The child is looked up by name, so the names must match those given in Build; a missing child or
// label is silently skipped.
void SetLabel(engine::Object& row, const char* child, const std::string& text) {
  if (engine::Object* o = row.FindChild(child))
    if (auto* label = o->GetComponent<engine::ui::Label>()) label->SetText(text);
}

}  // namespace

void PlayDataView::SetPlayData(const PlayData& playData) {
  SetLabel(object(), "Time", RecordTime::Clock(playData.time).substr(0, 5));
  SetLabel(object(), "Round", "Round:" + std::to_string(playData.round));
  for (int i = 0; i < kIcons; ++i) {
    engine::ui::TextureWidget* icon = icons[static_cast<size_t>(i)];
    if (icon == nullptr) continue;
    // With 3 players, slots 0 to 2 are shown and slots 3 and 4 are hidden; players beyond kIcons
    // get no icon.
    const bool shown = i < static_cast<int>(playData.playerList.size());
    icon->object().SetActive(shown);
    // Stored before the request, so the callback compares against the current player even if it
    // runs at once. Clearing a hidden slot makes an earlier request for it stop matching.
    ids_[static_cast<size_t>(i)] =
        shown ? std::to_string(playData.playerList[static_cast<size_t>(i)].uniqueId) : "";
    if (!shown) continue;
    const std::string id = ids_[static_cast<size_t>(i)];
    engine::Ref<PlayDataView> self(this);
    icon->SetTexture(
        services::Services::Server().GetIcon(id, [self, i, id](services::GameServer::Icon picture) {
          // The test is on the player, not the round: a late picture is still used when the same
          // player holds the same slot in the new round. self must be tested first, since the
          // other checks read through it.
          if (!self || !picture || self->ids_[static_cast<size_t>(i)] != id) return;
          self->icons[static_cast<size_t>(i)]->SetTexture(std::move(picture));
        }));
  }
}

void PlayDataView::Build(engine::Object& root) {
  using namespace uibuild;
  SpriteChild(root, "Base", "ui", "list_player_base", 600, 94, 0);
  LabelChild(root, "Time", "", 28, 120, 40, 2, -220, 14)->SetColor(kTextDark);
  LabelChild(root, "Round", "", 24, 140, 36, 2, -220, -22)->SetColor(kTextDark);
  auto* view = root.AddComponent<PlayDataView>();
  for (int i = 0; i < kIcons; ++i) {
    // The centres are 74 apart: -110, -36, 38, 112 and 186, which leaves 10 units between icons 64
    // wide.
    engine::Object* slot =
        Child(root, "Icon" + std::to_string(i), -110 + 74 * static_cast<float>(i), 0);
    auto* icon = slot->AddComponent<engine::ui::TextureWidget>();
    icon->SetSize(64, 64);
    icon->SetDepth(2);
    view->icons[static_cast<size_t>(i)] = icon;
  }
  ButtonChild(root, "ButtonDetail", "button_blue", "詳細", 110, 64, 3, 235, 0, nullptr);
}

}  // namespace daifugo
