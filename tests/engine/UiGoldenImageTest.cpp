// Renders a fixed table-like scene headless and compares it with the committed picture.
// DAIFUGO_UPDATE_GOLDEN=1 writes the picture anew (look at it before committing it).
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "UiTestAtlas.h"
#include "UiTestScene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

namespace enginetest {
namespace {

using engine::Object;
using namespace engine::ui;

// The picture lies in the source tree, so writing it anew changes a file under version control.
const std::string kGolden = std::string(DAIFUGO_SOURCE_DIR) + "/tests/engine/golden/ui_scene.png";

class UiGoldenTest : public UiTest {
 protected:
  Sprite* MakeSprite(Object* parent, const std::string& name, const std::string& sprite, int w,
                     int h, float x, float y, int depth) {
    Sprite* s = Make<Sprite>(parent, name, w, h, x, y, depth);
    s->SetAtlas(atlas);
    s->SetSpriteName(sprite);
    return s;
  }
  Label* MakeLabel(Object* parent, const std::string& name, const std::string& text, int size,
                   int w, int h, float x, float y, int depth) {
    Label* l = Make<Label>(parent, name, w, h, x, y, depth);
    l->SetFontSize(size);
    l->SetText(text);
    return l;
  }

  // Everything here is a constant, since the picture is compared pixel by pixel. Any change to a
  // position, text, colour or depth needs a new committed picture.
  void BuildScene() {
    // A plain white sprite stretched over the whole design area and tinted; at depth 0 it lies
    // behind the rest of the table.
    Sprite* felt = MakeSprite(root, "felt", "white", 640, 1136, 0, 0, 0);
    felt->SetColor(engine::Color::FromBytes(24, 96, 56));
    MakeLabel(root, "title", "[FFFF00]大富豪[-] 第[FF8080]3[-]回戦", 36, 600, 60, 0, 500, 5);
    // The field: three cards, one turned.
    const char* field[] = {"S01", "H12", "D13"};
    for (int i = 0; i < 3; ++i) {
      Sprite* c = MakeSprite(root, std::string("field") + field[i], field[i], 72, 100,
                             -80.0f + 80 * i, 260, 10 + i);
      // The angles come out as 8, 0 and -8 degrees, the positions as x = -80, 0 and 80.
      c->object().SetLocalEulerAngles({0, 0, 8.0f - 8 * i});
    }
    // The user's hand fanned along an arc.
    const char* hand[] = {"C03", "S01", "H12", "D13", "C03", "S01", "H12"};
    for (int i = 0; i < 7; ++i) {
      // f runs from 0 to 1 across the hand, so x goes from -190 to 190 and the angle from 15 to
      // -15 degrees.
      float f = i / 6.0f, x = -190 + 380 * f;
      // Height on a circle of radius 500, shifted so that its top is 0: the middle card stays at
      // -420, while the outer ones drop by about 37.5.
      float y = std::sqrt(500.0f * 500 - x * x) - 500;
      Sprite* c =
          MakeSprite(root, "hand" + std::to_string(i), hand[i], 104, 144, x, -420 + y, 20 + i);
      c->object().SetLocalEulerAngles({0, 0, 15 - 30 * f});
    }
    for (int i = 0; i < 4; ++i) {
      Sprite* back = MakeSprite(root, "back" + std::to_string(i), "card_reverse", 52, 72,
                                -260.0f + 14 * i, 420, 10 + i);
      back->object().SetLocalEulerAngles({0, 0, 10});
    }
    auto digits = std::make_shared<engine::BitmapFont>(
        engine::uitest::MakeDigitAtlas(engine::FontLibrary::Shared()), 1);
    Label* points = Make<Label>(root, "points", 10, 10, 220, 420, 30);
    // The label starts at 10 by 10 and takes its size from the text, so this overflow mode is
    // drawn as well.
    points->overflow = Overflow::ResizeFreely;
    points->SetBitmapFont(digits);
    points->SetText("+12");

    // The dialog: its own panel above the table, a dimmed background, a nine-sliced window.
    Object* dialog = Object::Create("Dialog", root);
    // Depths inside the dialog start again at 0 and still draw over the table's 30, because the
    // panel's depth is compared first.
    dialog->AddComponent<Panel>()->depth = 10;
    Sprite* dim = MakeSprite(dialog, "bg", "white", 640, 1136, 0, 0, 0);
    dim->SetColor({0, 0, 0, 0.55f});
    MakeSprite(dialog, "window", "dialog_frame", 480, 300, 0, 0, 1);
    MakeLabel(dialog, "message",
              "[FF4040]革命[-]が起きました！\r\nカードの強さが[FFFF00]逆転[-]します。", 28, 420,
              120, 0, 50, 2);
    // The first element names std::tuple so that the list's element type can be deduced; the
    // second is then converted to it.
    for (auto [name, text, x] : {std::tuple{"yes", "はい", -110.0f}, {"no", "いいえ", 110.0f}}) {
      Sprite* b = MakeSprite(dialog, name, "button", 180, 64, x, -90, 3);
      Hit(&b->object());
      Label* l = MakeLabel(&b->object(), "Text", text, 28, 160, 50, 0, 2, 4);
      l->SetColor(engine::Color::White());
    }
    // A clipped strip: only its middle shows.
    Object* strip = Object::Create("strip", root);
    Panel* clip = strip->AddComponent<Panel>();
    clip->depth = 5;
    clip->clipping = true;
    // The window spans x from -150 to 150 and y from -220 to -180. Stripes 0 and 5 fall outside, 1
    // and 4 are cut at the sides, and all that show lose 10 points at top and bottom.
    clip->SetClipRegionCentered(0, -200, 300, 40);
    for (int i = 0; i < 6; ++i) {
      Sprite* s = MakeSprite(strip, "stripe" + std::to_string(i), "white", 80, 60,
                             -250.0f + 100 * i, -200, i);
      // The largest value is 40 * 5 = 200, which still fits a byte.
      s->SetColor(engine::Color::FromBytes(static_cast<std::uint8_t>(40 * i), 120, 220));
    }
  }

  std::shared_ptr<engine::Atlas> atlas =
      engine::uitest::MakeTestAtlas(engine::FontLibrary::Shared());
};

TEST_F(UiGoldenTest, FixedSceneMatchesTheCommittedPicture) {
  // Without the font the text could not match, so the test is skipped and not failed.
  if (!engine::FontLibrary::Shared().Get(28)) GTEST_SKIP() << "no CJK font";
  BuildScene();
  app->RunFrame();
  const engine::Texture& frame = display.frame();
  const char* update = std::getenv("DAIFUGO_UPDATE_GOLDEN");
  // Update mode ends as skipped, so a run that writes the picture does not pass for a comparison.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(kGolden).parent_path());
    ASSERT_TRUE(frame.SavePng(kGolden));
    GTEST_SKIP() << "wrote " << kGolden;
  }
  std::string error;
  auto golden = engine::Texture::FromFile(kGolden, &error);
  ASSERT_TRUE(golden) << error;
  // Both sizes must agree before the loop, which reads the two pictures at the same coordinates.
  ASSERT_EQ(golden->width(), frame.width());
  ASSERT_EQ(golden->height(), frame.height());
  // Small tolerance: font rasterisers of other versions move glyph edges a little.
  long long total = 0;
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      std::uint32_t a = frame.At(x, y), b = golden->At(x, y);
      int worst = 0;
      // Compares the three low bytes of each pixel; the top byte is left out.
      for (int shift : {0, 8, 16}) {
        int d =
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
        total += d;
      }
      // A pixel counts as differing when its worst channel is off by more than 24, so faint
      // changes in glyph edges do not count.
      differing += worst > 24;
    }
  }
  double pixels = static_cast<double>(frame.width()) * frame.height();
  // Two limits work together: at most 0.5 % of the pixels may differ clearly, which is 3635 of a
  // 640 × 1136 frame, and the mean channel difference may not exceed 1. The second catches a
  // slight shift of the whole picture that the first would let through.
  if (differing > 0.005 * pixels || total / (3 * pixels) > 1.0) {
    // Saved before the checks, so the file named in the failure message is already there.
    frame.SavePng(::testing::TempDir() + "/ui_scene_actual.png");
  }
  EXPECT_LE(differing, 0.005 * pixels) << "see " << ::testing::TempDir() << "/ui_scene_actual.png";
  EXPECT_LE(total / (3 * pixels), 1.0);
}

}  // namespace
}  // namespace enginetest
