/*
 * Tests rule comparison and editing at three levels: the group functions that say whether two
 * rules agree, the page whose title buttons display that result, and the rows that each edit one
 * named option. Rows write into the rule object handed to the view, so that object must outlive
 * the clicks. Rows also form chains: a child is greyed while a parent is off, and choosing a child
 * switches its parents on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "foundation/ui/UiBuild.h"
#include "rules/DfRule.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/RuleField.h"
#include "screens/rules/RuleFieldBool.h"
#include "screens/rules/RuleFieldPopup.h"
#include "screens/rules/RuleFieldPopupKaidanTuyosa.h"
#include "screens/rules/RuleGroups.h"
#include "screens/rules/RuleView.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"

namespace daifugo {
namespace {

bool GroupEqual(std::string_view button, const DfRule& a, const DfRule& b) {
  // The result of Find is used without a check, so the name must be one of the listed buttons.
  return RuleGroups::Find(button)->isEqual(a, b);
}

// Both rules start from the defaults and each edit function changes its own side; the description
// is printed when a case fails.
struct GroupCase {
  const char* what;
  const char* button;
  std::function<void(DfRule&)> editA;
  std::function<void(DfRule&)> editB;
  bool equal;
};

TEST(RuleGroupsTest, ComparesGroupsBySwitchThenSubOptions) {
  // For a group with a switch, two rules agree when both are off, whatever the sub-options hold,
  // and disagree when just one is on. Sub-options count only when both are on: a differing _777 is
  // ignored with kakumei off on both sides but breaks equality with it on.
  const std::vector<GroupCase> cases = {
      {"both off, _777 differs", "buttonKakumei", [](DfRule& r) { r.kakumei = false; },
       [](DfRule& r) {
         r.kakumei = false;
         r._777 = true;
       },
       true},
      {"one on, sub-options agree", "buttonKakumei", [](DfRule& r) { r.kakumei = false; },
       [](DfRule&) {}, false},
      {"both on, _777 differs", "buttonKakumei", [](DfRule&) {}, [](DfRule& r) { r._777 = true; },
       false},
      {"both on, all agree", "buttonKakumei", [](DfRule&) {}, [](DfRule&) {}, true},
      {"shuffle never compared", "buttonGame", [](DfRule&) {},
       [](DfRule& r) { r.shuffle = DfRule::EnumShuffle::Random; }, true},
      {"turn time compared", "buttonGame", [](DfRule&) {}, [](DfRule& r) { r.allottedTime = 0; },
       false},
      {"both jkNum 0, kouka differs", "buttonJk",
       [](DfRule& r) { r.jkNum = DfRule::EnumJkNum::_0; },
       [](DfRule& r) {
         // The number serves as this group's switch: zero on both sides means off, so the
         // different jkKouka is not looked at.
         r.jkNum = DfRule::EnumJkNum::_0;
         r.jkKouka = DfRule::EnumJkKouka::ALL;
       },
       true},
      {"jkNum 1 vs 2", "buttonJk", [](DfRule&) {},
       [](DfRule& r) { r.jkNum = DfRule::EnumJkNum::_2; }, false},
      {"sequence length through KaidanCount", "buttonKaidan", [](DfRule&) {},
       [](DfRule& r) { r.kaidanMai = DfRule::EnumKaidanMai::_2; }, false},
      {"both sequences off, length differs", "buttonKaidan", [](DfRule& r) { r.kaidan = false; },
       [](DfRule& r) {
         r.kaidan = false;
         r.kaidanMai = DfRule::EnumKaidanMai::_2;
       },
       true},
      {"miyako has no switch", "buttonMiyako", [](DfRule&) {},
       [](DfRule& r) { r.gekokujyou = true; }, false},
      {"reset always equal", "buttonReset", [](DfRule& r) { r.playerNum = 5; }, [](DfRule&) {},
       true},
  };
  for (const GroupCase& c : cases) {
    // Fresh default rules in each round keep one case's edits out of the next.
    DfRule a, b;
    c.editA(a);
    c.editB(b);
    EXPECT_EQ(GroupEqual(c.button, a, b), c.equal) << c.what;
  }
}

TEST(RuleGroupsTest, ListsTheEighteenButtonsResetLast) {
  ASSERT_EQ(RuleGroups::All().size(), 18u);
  EXPECT_EQ(RuleGroups::All().front().buttonName, "buttonPlayerNum");
  EXPECT_EQ(RuleGroups::All().back().buttonName, "buttonReset");
}

class RuleViewTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = scene_.uiRootObject; }

  // A title button of the layout ButtonRule expects.
  ButtonRule* Title(const std::string& name) {
    engine::Object* o = uibuild::Child(*root_, name);
    uibuild::SpriteChild(*o, "Button", "ui", "rule_button_match", 80, 40, 1);
    uibuild::LabelChild(*uibuild::Child(*o, "Text"), "Label", name, 20, 80, 40, 2);
    // The component is added last, when the sprite and label below it already exist.
    return o->AddComponent<ButtonRule>();
  }
  // Has no title buttons or rows of its own, so a test can bind just the rows it needs.
  RuleView* EmptyView() { return uibuild::Child(*root_, "View")->AddComponent<RuleView>(); }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  engine::Object* root_ = nullptr;
};

TEST_F(RuleViewTest, OneRuleShowsNoMismatchWhateverItHolds) {
  RuleView* view = RuleView::Build(*root_, "RuleView", 1);
  // The view works on the rule object passed to it, so the vector gets its full size here and is
  // not resized later.
  std::vector<DfRule> rules(4);
  rules[1].kakumei = false;
  rules[2].jkNum = DfRule::EnumJkNum::_0;
  rules[2].swapType = DfRule::EnumSwapType::OFF;
  rules[3].playerNum = 5;
  rules[3].shibari = true;
  for (DfRule& r : rules) {
    // With a single rule there is nothing to compare against, so a group that is off may look
    // unselected but must not look mismatched.
    view->SetRule(r);
    for (ButtonRule* b : view->buttons()) {
      ASSERT_NE(b, nullptr);
      EXPECT_NE(b->backSpriteName(), ButtonRule::kMismatch) << b->object().name();
    }
  }
  EXPECT_EQ(view->button("buttonKakumei")->backSpriteName(), ButtonRule::kMatch);
  view->SetRule(rules[1]);
  EXPECT_EQ(view->button("buttonKakumei")->backSpriteName(), ButtonRule::kNoSelect);
  view->SetRule(rules[3]);
  EXPECT_EQ(view->playerNumSprite(), "settei_txt_5");
  view->onSave = [] {};
}

TEST_F(RuleViewTest, ComparedRuleMarksDifferingGroupsAndReadOnlyGreysReset) {
  RuleView* view = RuleView::Build(*root_, "RuleView", 1);
  DfRule mine, room;
  room.kakumei = false;
  room.shuffle = DfRule::EnumShuffle::Random;
  // The view shows the first rule, compares it with the second, and the false makes it read-only.
  view->SetRule(room, mine, false);
  // The shown rule has this option off, yet the mismatch look wins over the unselected one. The
  // differing shuffle leaves its group matched because it takes no part in the comparison.
  EXPECT_EQ(view->button("buttonKakumei")->backSpriteName(), ButtonRule::kMismatch);
  EXPECT_EQ(view->button("buttonGame")->backSpriteName(), ButtonRule::kMatch);
  EXPECT_EQ(view->button("buttonReset")->backSpriteName(), ButtonRule::kNoSelect);
  bool reset = false;
  view->onReset = [&] { reset = true; };
  scene_.Frames(2);
  // The result of the press is left unchecked; what matters is that the reset callback does not
  // run.
  scene_.driver->PressButton("UIRoot/RuleView/buttonReset");
  EXPECT_FALSE(reset);
  EXPECT_TRUE(scene_.Snapshot("rule_view_mismatch.png"));
}

TEST_F(RuleViewTest, ChildSwitchesParentsOnUpTheChainAndParentOffGreysChild) {
  RuleView* view = EmptyView();
  DfRule rule;
  rule.kakumei = false;
  rule.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::NONE;
  view->SetRule(rule);
  RuleFieldBool master("kakumei");
  RuleFieldPopup gaeshi("kakumeiGaeshi");
  RuleFieldBool confirm("kakumeiConfirm");
  master.SetTitle(Title("master"));
  gaeshi.SetTitle(Title("gaeshi"));
  confirm.SetTitle(Title("confirm"));
  master.AddChild(&gaeshi);
  gaeshi.AddChild(&confirm);
  // Starting comes after the titles, the parent links and the view's rule are set, since this is
  // where a row binds to its option and works out its state.
  for (RuleField* f : std::initializer_list<RuleField*>{&master, &gaeshi, &confirm}) f->Start(view);
  EXPECT_FALSE(confirm.title()->isEnable());

  // Int2Obj turns a position in the row into the option's value, here on. The click then climbs
  // the chain: kakumeiGaeshi goes from NONE to NORMAL and kakumei from false to true.
  EXPECT_TRUE(confirm.Click(confirm.Int2Obj(1)));
  EXPECT_TRUE(rule.kakumeiConfirm);
  EXPECT_EQ(rule.kakumeiGaeshi, DfRule::EnumKakumeiGaeshi::NORMAL);
  EXPECT_TRUE(rule.kakumei);
  EXPECT_TRUE(master.title()->isEnable());
  EXPECT_TRUE(confirm.title()->isEnable());

  // Switching the top parent off greys both rows below it but leaves their stored values alone, so
  // kakumeiConfirm stays true. Greyed and unequal are separate states: the title still reports
  // equal, as there is no second rule.
  master.Click(0);
  EXPECT_FALSE(rule.kakumei);
  EXPECT_TRUE(rule.kakumeiConfirm);
  EXPECT_FALSE(confirm.title()->isEnable());
  EXPECT_FALSE(gaeshi.title()->isEnable());
  EXPECT_TRUE(confirm.title()->isEqual());
  view->onSave = [] {};
}

TEST_F(RuleViewTest, IntRowAtZeroGreysItsChildrenAndTuyosaIsAlwaysEnabled) {
  RuleView* view = EmptyView();
  DfRule rule;
  rule.jkNum = DfRule::EnumJkNum::_0;
  rule.spade3 = true;
  view->SetRule(rule);
  RuleFieldPopup jk("jkNum");
  RuleFieldBool spade3("spade3");
  RuleFieldPopupKaidanTuyosa tuyosa("kaidanKouka");
  spade3.SetTitle(Title("spade3"));
  jk.AddChild(&spade3);
  for (RuleField* f : std::initializer_list<RuleField*>{&jk, &spade3, &tuyosa}) f->Start(view);
  // A number option of 0 counts as off, so spade3 is greyed although its own value is true.
  EXPECT_FALSE(jk.isEnabled());
  EXPECT_FALSE(spade3.title()->isEnable());
  rule.kaidanKouka = false;
  // This row stays enabled even when its bool is false, unlike an ordinary bool row, so its off
  // value would not grey anything below it.
  EXPECT_TRUE(tuyosa.isEnabled());
  EXPECT_EQ(tuyosa.paramType(), RuleField::ParamType::Bool);
  // The row edits a bool, so position 2 becomes 0, while the number row hands 2 back unchanged.
  EXPECT_EQ(tuyosa.Int2Obj(2), 0);
  EXPECT_EQ(jk.Int2Obj(2), 2);
  view->onSave = [] {};
}

TEST_F(RuleViewTest, ReadOnlyViewIgnoresRowClicksAndComparesRows) {
  RuleView* view = EmptyView();
  DfRule room, mine;
  room._777 = true;
  view->SetRule(room, mine, false);
  RuleFieldBool row("_777");
  row.SetTitle(Title("row"));
  row.Start(view);
  // A read-only view refuses the click and keeps the value. The row is still compared: _777 is
  // true in one rule and false by default in the other.
  EXPECT_FALSE(row.Click(0));
  EXPECT_TRUE(room._777);
  EXPECT_FALSE(row.title()->isEqual());
}

TEST_F(RuleViewTest, UnknownFieldNameIsAnErrorWhenBound) {
  RuleView* view = EmptyView();
  DfRule rule;
  view->SetRule(rule);
  // Constructing a row with an unknown name succeeds; the name is looked up in Start, which
  // throws.
  RuleFieldBool row("noSuchOption");
  EXPECT_THROW(row.Start(view), std::invalid_argument);
  view->onSave = [] {};
}

}  // namespace
}  // namespace daifugo
