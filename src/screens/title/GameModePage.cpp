/*
 * Shows one game mode as a picture over a caption, both chosen from a fixed table. SetPage looks
 * its page up through ArtOf and swaps the two sprite names in place, so one built page can show
 * each mode in turn. A value outside the table leaves the page as it was.
 */
#include "screens/title/GameModePage.h"

#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

// Indexed by the numeric value of Page, so the rows must stay in the enum's order.
constexpr GameModePage::Art kArt[] = {
    {"mode_button_national_battle", "select_all"},
    {"mode_button_friend", "select_friend"},
    {"mode_button_solo", "select_com"},
};

}  // namespace

const GameModePage::Art* GameModePage::ArtOf(Page page) {
  const int index = static_cast<int>(page);
  if (index < 0 || index >= static_cast<int>(std::size(kArt))) return nullptr;
  return &kArt[index];
}

void GameModePage::SetPage(Page page) {
  const Art* art = ArtOf(page);
  if (!art) return;
  if (modeSp) modeSp->SetSpriteNamePixelPerfect(std::string(art->modeSp));
  if (textSp) textSp->SetSpriteNamePixelPerfect(std::string(art->textSp));
  if (effect) effect->SetActive(false);
}

GameModePage* GameModePage::Build(engine::Object& parent, const std::string& name) {
  using namespace uibuild;
  engine::Object* root = Child(parent, name);
  auto* page = root->AddComponent<GameModePage>();
  page->modeSp = SpriteChild(*root, "ModeSp", "title", "", 10, 10, 3, 0, 40);
  page->textSp = SpriteChild(*root, "TextSp", "title", "", 10, 10, 3, 0, -170);
  engine::ui::Sprite* effect = SpriteChild(*root, "Effect", "ui", "white", 320, 320, 4, 0, 40);
  effect->SetColor(engine::Color{1, 1, 1, 0.35f});
  effect->object().SetActive(false);
  page->effect = &effect->object();
  return page;
}

}  // namespace daifugo
