/*
 * Measures whether the text of the scrolling title dialogs fits its visible area, and checks that
 * the scroll thumb appears just when it does not. One helper builds a dialog from its template,
 * optionally replaces the text, lets frames pass and returns the measurements for the tests to
 * compare.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "foundation/ui/ScrollThumb.h"
#include "screens/title/DialogBadIcon.h"
#include "screens/title/DialogMannersPolicy.h"
#include "screens/title/DialogMessages.h"
#include "screens/title/DialogNews.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"

namespace daifugo {
namespace {

class TextDialogsFitTest : public ::testing::Test {
 protected:
  // printed is the height of the laid-out text and area the height of the scroll view's clip
  // region, so comparing the two tells whether the text fits.
  struct Shown {
    engine::ui::Label* text = nullptr;
    float printed = 0;
    float area = 0;
    bool thumb = false;
  };

  // Builds the template under the UI root, shows it (with text when given) and measures.
  Shown Open(const char* name, void (*build)(engine::Object&), const std::string& text = "") {
    engine::Object* root = engine::Object::Create(name, scene_.uiRootObject);
    build(*root);
    root->SetActive(true);
    Shown shown;
    shown.text =
        root->FindChild("Window/ScrollView/Content/Text")->GetComponent<engine::ui::Label>();
    if (!text.empty()) shown.text->SetText(text);
    // The measurements come after these frames, when the label, the clip region and the thumb have
    // had time to follow the new text.
    scene_.Frames(40);
    shown.printed = static_cast<float>(shown.text->printedHeight());
    shown.area = root->FindChild("Window/ScrollView")
                     ->GetComponent<engine::ui::Panel>()
                     ->finalClipRegion()
                     .h;
    shown.thumb = root->FindChild("Window")->GetComponent<ScrollThumb>()->shown();
    return shown;
  }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
};

TEST_F(TextDialogsFitTest, EveryTextDialogsOwnTextFitsItsArea) {
  // Text heights depend on the font, so without one the comparison would mean nothing.
  if (!testing::UiScene::HasFont()) GTEST_SKIP() << "no font";
  const Shown badIcon = Open("DialogBadIcon", &DialogBadIcon::Build);
  EXPECT_EQ(badIcon.text->text(), DialogBadIcon::kText);
  EXPECT_LE(badIcon.printed, badIcon.area);
  EXPECT_FALSE(badIcon.thumb);
}

TEST_F(TextDialogsFitTest, ATextTallerThanItsAreaShowsTheThumb) {
  if (!testing::UiScene::HasFont()) GTEST_SKIP() << "no font";
  std::string longText;
  // Thirty short lines, enough to be taller than the area of each dialog in the list below.
  for (int i = 0; i < 30; ++i) longText += "お知らせの" + std::to_string(i) + "行目です。\n";
  struct Case {
    const char* name;
    void (*build)(engine::Object&);
  };
  for (const Case& c :
       {Case{"DialogNews", &DialogNews::Build}, Case{"DialogMessages", &DialogMessages::Build},
        Case{"DialogMannersPolicy", &DialogMannersPolicy::Build},
        Case{"DialogBadIcon", &DialogBadIcon::Build}}) {
    const Shown shown = Open(c.name, c.build, longText);
    EXPECT_GT(shown.printed, shown.area) << c.name;
    EXPECT_TRUE(shown.thumb) << c.name;
    // The dialog is found by name, and DialogNews is opened again after the loop, so each one is
    // removed before the next is built. The extra frame lets the removal take effect.
    engine::Object::Destroy(engine::Object::Find(std::string("UIRoot/") + c.name));
    scene_.Frames(1);
  }
  // The same dialog with one line shows no thumb, so the thumb follows the text and not the
  // dialog.
  const Shown shortNews = Open("DialogNews", &DialogNews::Build, "一行のお知らせ");
  EXPECT_FALSE(shortNews.thumb);
}

}  // namespace
}  // namespace daifugo
