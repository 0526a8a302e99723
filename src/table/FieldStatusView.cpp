/*
 * Turns the game's field states into a column of marks and a tint of the table background. Build
 * creates the entries, Start records the resting colour and row height and hides everything, and
 * Active then changes one state at a time and restacks the column. The lock mark is shared by two
 * states and carries a row of suit icons, so its picture and its height depend on what the game
 * holds at the moment of the call.
 */
#include "table/FieldStatusView.h"

#include <algorithm>
#include <string>

#include "engine/Object.h"
#include "engine/ui/ColorTween.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

constexpr float kAppearSeconds = 0.3f;
constexpr float kAppearScale = 1.6f;
constexpr int kMarkWidth = 134;
constexpr int kMarkHeight = 44;
constexpr float kSuitCell = 40;

bool Has(const DfGame& game, DfGame::FieldStatus status) {
  return game.fieldStatus.Has(status);
}

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* p = o.get()) p->SetActive(shown);
}

}  // namespace

FieldStatusView& FieldStatusView::Build(engine::Object& root, engine::ui::Sprite* background) {
  using namespace uibuild;
  auto* view = root.AddComponent<FieldStatusView>();
  view->bg = background;
  // The entry object itself stays active; only its Mark child is switched, and AdjustPosition
  // reads that child through activeTarget. The order of the calls below is the stacking order,
  // since each entry is appended to fieldStatusOffsets.
  auto entry = [&](const char* name, const char* sprite, bool isShibari) {
    engine::Object* o = Child(root, name);
    auto* offset = o->AddComponent<FieldStatusOffset>();
    engine::ui::Sprite* mark =
        SpriteChild(*o, "Mark", "table", sprite, kMarkWidth, kMarkHeight, 20, 0, 0);
    offset->activeTarget = &mark->object();
    offset->isShibari = isShibari;
    view->fieldStatusOffsets.push_back(offset);
    return mark;
  };
  view->kakumei = entry("Kakumei", "kakumei", false);
  view->jback = entry("JBack", "jback", false);
  view->shibari = entry("Shibari", "shibari", true);
  view->reverse = entry("Reverse", "reverse", false);
  view->_666 = entry("666", "_666", false);
  // The suit row sits under the lock mark, inside the lock entry.
  engine::Object& lock = *view->shibari->object().parent();
  // Twice the default of 42, to make room for the suit row under the mark. GetOffset falls back to
  // 42 while no suit icon is shown, as with a lock by number alone.
  lock.GetComponent<FieldStatusOffset>()->offset = 84;
  engine::Object* row = Child(lock, "Suits", 0, -40);
  auto* grid = row->AddComponent<engine::ui::Grid>();
  grid->cellWidth = kSuitCell;
  grid->cellHeight = kSuitCell;
  view->suitsGrid = grid;
  view->suitsGridT = row;
  FieldStatusOffset* lockEntry = lock.GetComponent<FieldStatusOffset>();
  // The order of this list fixes the child indexes 0 to 3 that are read back below.
  for (const char* suit : {"suitS", "suitC", "suitH", "suitD"}) {
    engine::Object* icon = &SpriteChild(*row, suit, "table", suit, 36, 36, 21)->object();
    lockEntry->suitList.push_back(icon);
  }
  view->suitS = row->GetChild(0);
  view->suitC = row->GetChild(1);
  view->suitH = row->GetChild(2);
  view->suitD = row->GetChild(3);
  return *view;
}

// The normal colour is whatever the background has at this point, so the table must be tinted
// before Start and no revolution colour may be on it yet. The row's height is kept because
// ShowSuits rewrites the whole position.
void FieldStatusView::Start() {
  if (bg) colorBgNormal = bg->color();
  if (suitsGrid) suitsGridT = &suitsGrid->object();
  if (engine::Object* t = suitsGridT.get()) suitsGridY = t->localPosition().y;
  Clear();
}

void FieldStatusView::ShowMark(const engine::Ref<engine::ui::Sprite>& mark, bool active,
                               bool skip) {
  engine::ui::Sprite* sprite = mark.get();
  if (!sprite) return;
  sprite->object().SetActive(active);
  // With skip the mark appears at once, with its scale and alpha left as they are; OnLoad uses
  // this to restore a table without animation.
  if (!active || skip) return;
  // The mark's appear animation: it drops into place from a larger size.
  sprite->object().SetLocalScale(engine::Vec3{kAppearScale, kAppearScale, 1});
  sprite->SetAlpha(0);
  MyTween::Add(sprite->object(), kAppearSeconds)
      .Scale(engine::Vec3::One(), MyTween::EaseBounceOut)
      .FadeIn();
}

// Gives null for the joker, which has no icon in the row.
engine::Object* FieldStatusView::SuitIcon(DfCard::Suit suit) const {
  switch (suit) {
    case DfCard::Suit::SPADE:
      return suitS.get();
    case DfCard::Suit::CLUB:
      return suitC.get();
    case DfCard::Suit::HEART:
      return suitH.get();
    case DfCard::Suit::DIAMOND:
      return suitD.get();
    case DfCard::Suit::JK:
      break;
  }
  return nullptr;
}

void FieldStatusView::ShowSuits(const DfGame& game) {
  int locked = 0;
  for (DfCard::Suit suit : DfCard::suits4) {
    engine::Object* icon = SuitIcon(suit);
    const bool on =
        std::find(game.shibariSuit.begin(), game.shibariSuit.end(), suit) != game.shibariSuit.end();
    if (icon) icon->SetActive(on);
    locked += on ? 1 : 0;
  }
  engine::ui::Grid* grid = suitsGrid.get();
  engine::Object* row = suitsGridT.get();
  if (!grid || !row) return;
  grid->Reposition();
  // Shifts the row left by half a cell for each locked suit after the first, so that it stays
  // centred under the mark: with cells of 40, one suit gives 0, two give -20 and four give -60.
  const float x = grid->cellWidth * static_cast<float>(locked - 1) * -0.5f;
  row->SetLocalPosition({x, suitsGridY, 0});
}

// The game must already hold its new states when this is called, because the lock picture is
// chosen by asking whether the other kind of lock holds too. With both locks, either call ends at
// "gekishiba"; a suit lock alone gives "shibari", a number lock alone "kazushiba".
void FieldStatusView::Active(FieldStatus status, const DfGame& game, bool active, bool skip) {
  switch (status) {
    case FieldStatus::KAKUMEI:
      ShowMark(kakumei, active, skip);
      ChangeBgColor(active);
      break;
    case FieldStatus::JBACK:
    case FieldStatus::JRETURN:
      ShowMark(jback, active, skip);
      if (jback) jback->SetSpriteName(status == FieldStatus::JBACK ? "jback" : "jreturn");
      break;
    case FieldStatus::SHIBARI_SUIT:
      ShowMark(shibari, active, skip);
      if (active) {
        ShowSuits(game);
        if (shibari) {
          shibari->SetSpriteName(Has(game, FieldStatus::SHIBARI_NUMBER) ? "gekishiba" : "shibari");
        }
      }
      break;
    case FieldStatus::SHIBARI_NUMBER:
      ShowMark(shibari, active, skip);
      if (active && shibari) {
        shibari->SetSpriteName(Has(game, FieldStatus::SHIBARI_SUIT) ? "gekishiba" : "kazushiba");
      }
      break;
    case FieldStatus::REVERSE:
      ShowMark(reverse, active, skip);
      break;
    case FieldStatus::_666:
      ShowMark(_666, active, skip);
      break;
    default:
      return;  // states without a mark
  }
  AdjustPosition();
}

// Hides marks only. The background keeps its colour, so the revolution tint goes away only through
// ChangeBgColor(false).
void FieldStatusView::Clear() {
  for (const auto* mark : {&jback, &kakumei, &reverse, &_666}) {
    if (engine::ui::Sprite* s = mark->get()) s->object().SetActive(false);
  }
  ClearShibari();
}

void FieldStatusView::ClearShibari() {
  if (shibari) shibari->object().SetActive(false);
  for (const auto* suit : {&suitS, &suitC, &suitH, &suitD}) SetShown(*suit, false);
}

// The J mark survives only while J-back itself holds, so a J-return mark goes here. Revolution,
// reverse order and 666 are left as they are.
void FieldStatusView::ClearOnTurn(const DfGame& game) {
  if (jback) jback->object().SetActive(Has(game, FieldStatus::JBACK));
  ClearShibari();
}

void FieldStatusView::ChangeBgColor(bool isKakumei) {
  if (engine::ui::Sprite* s = bg.get()) {
    engine::ui::ColorTween::Begin(s->object(), kBgSeconds,
                                  isKakumei ? colorBgKakumei : colorBgNormal);
  }
}

void FieldStatusView::OnLoad(const DfGame& game) {
  for (FieldStatus status : game.fieldStatus) Active(status, game, true, true);
  if (game.isKakumei()) ChangeBgColor(true);
}

// Hidden entries take no height. With revolution, a suit lock and reverse order shown, the entries
// land at 0, -42 and -126, the lock having used 84.
void FieldStatusView::AdjustPosition() {
  float y = 0;
  for (const engine::Ref<FieldStatusOffset>& ref : fieldStatusOffsets) {
    FieldStatusOffset* entry = ref.get();
    if (!entry || !entry->activeTarget || !entry->activeTarget->activeSelf()) continue;
    entry->object().SetLocalPosition({0, y, 0});
    y -= static_cast<float>(entry->GetOffset());
  }
}

}  // namespace daifugo
