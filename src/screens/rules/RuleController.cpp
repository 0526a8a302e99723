/*
 * Builds the rule screen in code and runs its reset and its exit. BuildScene creates the
 * controller and the pager, BuildPager gives both the same RuleView, and the dialogs come last. A
 * reset goes from the view's onReset to the question dialog and on to ResetRule, which changes the
 * shared rule sets and hands the view its rule again. Saving is left to GoToTitle.
 */
#include "screens/rules/RuleController.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/SceneRoot.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/UISpriteAdd.h"
#include "foundation/ui/UiBuild.h"
#include "rules/RuleSet.h"
#include "screens/rules/RuleSetStore.h"
#include "screens/rules/RuleSetWindow.h"
#include "screens/rules/RuleView.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

std::string RuleController::ResetQuestion(const std::string& setName) {
  return "「" + setName + "」\r\nのルールを初期化します。\r\nよろしいですか？";
}

std::string RuleController::ResetNotice(const std::string& setName) {
  return "「" + setName + "」\r\nのルールを初期化しました。";
}

void RuleController::Start() {
  // BuildScene creates this label empty, so tips has to be assigned before Start runs for the text
  // to appear.
  if (tips != nullptr) tips->SetText(std::string(kTips));
}

void RuleController::GoToTitle() {
  // Saving comes before the scene change, so the edits are stored by the time "Title" is asked
  // for.
  RuleSetStore::Shared().Save();
  services::Services::Screen().LoadLevel("Title", false, false);
}

void RuleController::OnButtonReset() {
  if (dialog == nullptr) return;
  Dialog& d = dialog->Open(ResetQuestion(RuleSetStore::Shared().currentSetName()), true);
  // One dialog serves all reset questions. Handlers left from an earlier opening would add up, and
  // a single Yes could then run ResetRule more than once.
  d.onButtonYes.Clear();
  d.onButtonNo.Clear();
  d.onButtonYes += [this] { ResetRule(); };
}

void RuleController::ResetRule() {
  RuleSet& set = RuleSetStore::Shared();
  set.ResetRule(set.cursorPos);
  // The view gets the current rule again after the reset, so that what it shows follows the new
  // values.
  ruleView->SetRule(set.currentRule());
  if (dialog2 != nullptr) {
    // The notice needs no follow-up, so no OK handler may remain when it opens.
    dialog2->onButtonOk.Clear();
    dialog2->Open(ResetNotice(set.currentSetName()), false);
  }
}

namespace {

constexpr float kPagesY = -70;

engine::ui::Button* PageButton(engine::Object& parent, const char* name, const char* caption,
                               float x, std::function<void()> onClick) {
  return uibuild::ButtonChild(parent, name, "button_blue", caption, 90, 80, 4, x, 330,
                              std::move(onClick));
}

void BuildPager(engine::Object& gui, RuleSetWindow* pager, RuleController* controller) {
  engine::Object* pages = uibuild::Child(gui, "Pages", 0, kPagesY);
  pager->pagesT = pages;
  // The target repeats the position "Pages" was built at, so the two agree until the pager changes
  // one.
  pager->pagesTarget = {0, kPagesY, 0};
  pager->ruleView = RuleView::Build(*pages, "RuleView", 2);
  // The second view is built the same way but kept inactive, and just the first one is given to
  // the controller and gets a reset handler.
  pager->ruleViewScrollWork = RuleView::Build(*pages, "RuleViewScrollWork", 2);
  pager->ruleViewScrollWork->object().SetActive(false);
  controller->ruleView = pager->ruleView;
  pager->ruleView->onReset = [controller] { controller->OnButtonReset(); };

  uibuild::SpriteChild(gui, "NameBase", "ui", "list_player_base", 420, 76, 3, 0, 330);
  engine::ui::Label* shown = uibuild::LabelChild(gui, "NameInput", "", 30, 400, 60, 4, 0, 330);
  shown->SetColor(uibuild::kTextDark);
  // The input field sits on the label it edits, so a typed name appears in place of the shown one.
  auto* input = shown->object().AddComponent<engine::ui::InputField>();
  input->label = shown;
  input->characterLimit = 16;
  input->onChange += [pager](const std::string&) { pager->OnChangeInput(); };
  pager->nameInput = input;
  pager->buttonL = PageButton(gui, "ButtonL", "◀", -262, [pager] { pager->OnButtonLeft(); });
  pager->buttonR = PageButton(gui, "ButtonR", "▶", 262, [pager] { pager->OnButtonRight(); });

  engine::Object* icons = uibuild::Child(gui, "PageIcons", 0, 268);
  for (int i = 0; i < RuleSet::SET_MAX; ++i) {
    // Subtracting 2 centres a row of five icons: i from 0 to 4 gives x = -72, -36, 0, 36 and 72.
    // Another number of sets would need another offset.
    const float x = (static_cast<float>(i) - 2) * 36;
    const std::string name = "Page" + std::to_string(i + 1);
    uibuild::SpriteChild(*icons, name + "Base", "ui", "white", 20, 20, 3, x, 0)
        ->SetColor(engine::Color::FromBytes(90, 100, 112));
    // The mark lies one depth above its base at the same spot, so the grey base stays visible
    // whenever the mark is not drawn.
    engine::ui::Sprite* mark = uibuild::SpriteChild(*icons, name, "ui", "white", 20, 20, 4, x, 0);
    mark->SetColor(engine::Color::FromBytes(255, 214, 64));
    mark->object().AddComponent<UISpriteAdd>();
    // The index is the page's zero-based number, while the object names count from 1: pageIcons[0]
    // is "Page1".
    pager->pageIcons[static_cast<size_t>(i)] = mark;
  }
}

}  // namespace

void RuleController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = &SceneRoot::BuildUi();
  engine::Object* gui = Child(*uiRoot, "Gui");
  engine::ui::Sprite* background = SpriteChild(*gui, "Background", "ui", "white", 640, 1136, 0);
  background->SetColor(engine::Color::FromBytes(38, 50, 64));
  LabelChild(*gui, "Title", "ルール設定", 36, 400, 60, 1, 0, 510);
  engine::ui::Label* tips = LabelChild(*gui, "Tips", "", 20, 600, 110, 1, 0, 425);

  // The controller exists before the pager and the back button because their callbacks capture its
  // pointer.
  auto* controller = &SceneRoot::BuildController<RuleController>("RuleController");
  controller->tips = tips;
  auto* pager = gui->AddComponent<RuleSetWindow>();
  controller->pager = pager;
  BuildPager(*gui, pager, controller);

  engine::ui::Button* back = ButtonChild(*gui, "ButtonBack", "button_blue", "戻る", 200, 80, 2, 0,
                                         -480, [controller] { controller->OnButtonBack(); });
  back->object().AddComponent<BackkeyBinding>();
  ScreenFitters::FitBelowBanner(*gui, &background->object());
  // Two dialogs are needed because the notice opens from the question's Yes handler, when the
  // question may not have finished closing.
  controller->dialog = CreateTemplate::Create<Dialog>(gui, Dialog::kTemplate);
  controller->dialog2 = CreateTemplate::Create<Dialog>(gui, Dialog::kTemplate);
}

}  // namespace daifugo
