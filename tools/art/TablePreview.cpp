#include "TablePreview.h"

#include <cmath>

#include "IconArt.h"

namespace daifugo::art {
namespace {

class Sprites {
 public:
  explicit Sprites(const std::vector<BuiltAtlas>& atlases) : atlases_(atlases) {}
  Image Get(const std::string& atlas, const std::string& name) const {
    for (const BuiltAtlas& a : atlases_) {
      if (a.name != atlas) continue;
      for (const Placement& p : a.packed.placements) {
        if (p.name == name) return a.packed.sheet.Cropped(p.rect);
      }
    }
    return Image(1, 1);
  }

 private:
  const std::vector<BuiltAtlas>& atlases_;
};

void At(Image& scene, const Image& img, double cx, double cy, double scale = 1, double deg = 0) {
  scene.DrawRotated(img, cx, cy, scale, deg * kPi / 180);
}

void Seat(Image& scene, const ArtContext& ctx, const Sprites& sp, const Image& icon, double x,
          double y, const std::string& name, const std::string& medal) {
  At(scene, sp.Get("table", "player_panel_base"), x, y + 10, 1.5);
  At(scene, icon, x, y, 0.75);
  At(scene, sp.Get("table", medal.empty() ? "player_icon_frame_norank" : "player_icon_frame"), x, y,
     0.9);
  if (!medal.empty()) At(scene, sp.Get("medal", medal), x - 44, y - 40, 0.6);
  TextStyle st;
  st.size = 18;
  st.outline = 2;
  st.outlineColour = Colour::Hex(0x102030);
  ctx.text.Draw(scene, {x, y + 62}, name, st);
}

void Fan(Image& scene, const Sprites& sp, const std::vector<std::string>& cards, double cx,
         double cy, double scale, double spread, double radius, double lift = -1) {
  const int n = static_cast<int>(cards.size());
  for (int i = 0; i < n; ++i) {
    const double a = (n == 1 ? 0 : (i - (n - 1) / 2.0) * spread) * kPi / 180;
    const double up = (i == static_cast<int>(lift)) ? 30 : 0;
    At(scene, sp.Get("cards", cards[i]), cx + radius * std::sin(a),
       cy - radius * (std::cos(a) - 1) - up, scale, a * 180 / kPi);
  }
}

}  // namespace

Image TablePreview(const ArtContext& ctx, const std::vector<BuiltAtlas>& atlases,
                   const ArtList& list) {
  const Sprites sp(atlases);
  Image scene(640, 1136);
  const Image felt = sp.Get("table", "table_bg").Tinted(Colour::Hex(0x2F9A66));
  scene.DrawScaled(felt, 320, 568, 640.0 / felt.width(), 1136.0 / felt.height());
  std::vector<Image> icons;
  for (const ArtEntry& e : list.icons) icons.push_back(DrawIcon(ctx, e));
  auto icon = [&](size_t i) { return i < icons.size() ? icons[i] : Image(128, 128); };
  // Opponents with their hands face down.
  Fan(scene, sp, std::vector<std::string>(9, "card_reverse"), 110, 330, 0.42, 7, 160);
  Fan(scene, sp, std::vector<std::string>(7, "card_reverse"), 320, 230, 0.42, 7, 160);
  Fan(scene, sp, std::vector<std::string>(11, "card_reverse"), 530, 330, 0.42, 7, 160);
  Seat(scene, ctx, sp, icon(3), 110, 230, "COM 1", "gold_medal");
  Seat(scene, ctx, sp, icon(4), 320, 130, "COM 2", "");
  Seat(scene, ctx, sp, icon(5), 530, 230, "COM 3", "bronze_medal");
  At(scene, sp.Get("table", "pass_sign"), 110, 170);
  At(scene, sp.Get("table", "turn_cursor"), 530, 150);
  // The pile with its spotlight, and the field marks.
  At(scene, sp.Get("table", "card_spotlight"), 320, 560);
  Fan(scene, sp, {"S05", "H05"}, 300, 540, 0.9, 6, 300);
  Fan(scene, sp, {"H07", "D07", "S07"}, 340, 580, 0.9, 5, 300);
  At(scene, sp.Get("table", "shibari"), 80, 430);
  At(scene, sp.Get("table", "suitH"), 60, 470);
  At(scene, sp.Get("table", "suitD"), 100, 470);
  At(scene, sp.Get("table", "jback"), 80, 510);
  // A framed banner over its plate.
  At(scene, sp.Get("popup_frame", "popup_frame015"), 320, 420, 1.33);
  At(scene, sp.Get("_8", "_8015"), 320, 420, 1.33);
  // The user's seat, hand, gauge and buttons.
  At(scene, sp.Get("table", "time_gauge_base"), 560, 760, 0.8);
  At(scene, sp.Get("table", "time_gauge_green"), 560, 760, 0.8);
  TextStyle st;
  st.size = 34;
  st.outline = 3;
  st.outlineColour = Colour::Hex(0x0D3B1E);
  ctx.text.Draw(scene, {560, 760}, "15", st);
  At(scene, sp.Get("buttons", "b_pass"), 200, 820, 0.9);
  At(scene, sp.Get("buttons", "b_dasu"), 400, 820, 0.9);
  Fan(scene, sp,
      {"C03", "D04", "S06", "H08", "C09", "S10", "D11", "H12", "C13", "D01", "S02", "JK"}, 320, 990,
      0.95, 6, 700, 6);
  Seat(scene, ctx, sp, icon(0), 70, 1060, "あなた", "silver_medal");
  return scene;
}

}  // namespace daifugo::art
