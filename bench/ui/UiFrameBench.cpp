// A table-sized UI of 300 widgets at 640 × 1136: the per-frame update (input routing with
// picking, label layout, tweens, anchors, grids) and the headless software render.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/render/Display.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Paints the sprites into one texture in code, so the scene needs no art files. Later fills go
// over earlier ones, so each card or frame is painted from its outer rectangle inwards.
std::shared_ptr<Atlas> MakeAtlas() {
  auto atlas = std::make_shared<Atlas>("bench");
  auto tex = std::make_shared<Texture>(256, 256, 0);
  SoftwareRenderer r(*tex);
  r.FillRect({0, 0, 72, 100}, Color::FromBytes(40, 40, 40));
  r.FillRect({2, 2, 68, 96}, Color::FromBytes(250, 250, 245));
  r.FillRect({20, 30, 32, 40}, Color::FromBytes(200, 30, 40));
  atlas->AddSprite({"face", {0, 0, 72, 100}, {}});
  r.FillRect({80, 0, 72, 100}, Color::FromBytes(30, 70, 160));
  atlas->AddSprite({"back", {80, 0, 72, 100}, {}});
  r.FillRect({160, 0, 48, 48}, Color::FromBytes(200, 160, 60));
  // Leaves a rim of 4 pixels (160 to 164 on the left), which lies inside the 12-pixel border given
  // with the sprite below.
  r.FillRect({164, 4, 40, 40}, Color{0.15f, 0.16f, 0.24f, 0.9f});
  atlas->AddSprite({"frame", {160, 0, 48, 48}, {12, 12, 12, 12}});
  r.FillRect({0, 110, 8, 8}, Color::White());
  atlas->AddSprite({"white", {0, 110, 8, 8}, {}});
  atlas->SetTexture(tex);
  return atlas;
}

// The scene both benchmarks measure, built anew for each run. The UI system is constructed from
// app and display, so these are declared before it and outlive it.
class Scene {
 public:
  Scene() {
    Logger::SetEcho(false);
    ui = std::make_unique<UiSystem>(app, display);
    Object* root = Object::Create("UIRoot");
    root->AddComponent<UiRoot>();
    root->AddComponent<UiCamera>();
    root->AddComponent<UiEventSystem>();
    auto atlas = MakeAtlas();
    // The name serves both as the object's name and as the sprite looked up in the atlas, so it
    // must be one that MakeAtlas adds. Each call counts one widget, which the filling loop for the
    // chat relies on.
    auto sprite = [&](Object* parent, const char* name, int w, int h, float x, float y, int d) {
      Object* o = Object::Create(name, parent);
      o->SetLocalPosition({x, y, 0});
      Sprite* s = o->AddComponent<Sprite>();
      s->SetAtlas(atlas);
      s->SetSpriteName(name);
      s->SetSize(w, h);
      s->SetDepth(d);
      ++widgets;
      return s;
    };
    auto label = [&](Object* parent, const std::string& text, int size, float x, float y, int d) {
      Object* o = Object::Create("label", parent);
      o->SetLocalPosition({x, y, 0});
      Label* l = o->AddComponent<Label>();
      l->SetSize(200, 40);
      l->SetFontSize(size);
      l->SetText(text);
      l->SetDepth(d);
      ++widgets;
      return l;
    };
    sprite(root, "white", 640, 1136, 0, 0, 0)->SetColor(Color::FromBytes(24, 96, 56));
    // The user's hand: 13 touchable cards in a grid row.
    Object* hand = Object::Create("hand", root);
    hand->SetLocalPosition({-300, -450, 0});
    Grid* grid = hand->AddComponent<Grid>();
    grid->cellWidth = 48;
    grid->maxPerLine = 13;
    for (int i = 0; i < 13; ++i) {
      // Cards are 104 wide in cells of 48, so neighbours overlap by 56, and the rising depth puts
      // each card above the one to its left.
      Sprite* c = sprite(hand, "face", 104, 144, 0, 0, 20 + i);
      c->object().AddComponent<BoxCollider>();
      // Fans the hand evenly: 12 degrees for the first card, 0 for the seventh, -12 for the last.
      c->object().SetLocalEulerAngles({0, 0, 12.0f - 2 * i});
    }
    // The cards were all created at (0, 0), so this must come after the loop to spread them over
    // the cells.
    grid->Reposition();
    // Four opponents: panel frame, icon, name, count, 13 small backs each.
    for (int p = 0; p < 4; ++p) {
      Object* seat = Object::Create("seat", root);
      seat->SetLocalPosition({-240.0f + 160 * p, 380, 0});
      sprite(seat, "frame", 150, 120, 0, 0, 5);
      sprite(seat, "white", 48, 48, -40, 20, 6)->SetColor(Color::FromBytes(180, 180, 220));
      label(seat, "プレイヤー" + std::to_string(p + 1), 20, 0, -30, 7);
      label(seat, "[FFFF00]13[-]枚", 18, 40, 20, 7);
      for (int k = 0; k < 13; ++k) sprite(seat, "back", 36, 50, -50.0f + 8 * k, -80, 8 + k);
    }
    // The field pile.
    for (int i = 0; i < 40; ++i) {
      Sprite* c = sprite(root, "face", 72, 100, -150.0f + 8 * (i % 40), 120 - 2.0f * i, 40 + i);
      // Scatters the angles without a random source, so every run draws the same pile: i = 0, 1, 2
      // give -15, -8, -1, and the range is -15 to 14.
      c->object().SetLocalEulerAngles({0, 0, static_cast<float>((i * 37) % 30 - 15)});
    }
    // Status marks, buttons and their texts, a chat log in a clipping panel.
    for (int i = 0; i < 12; ++i) {
      Sprite* s = sprite(root, "white", 60, 36, 260, 300 - 44.0f * i, 90);
      ColorTween::Begin(s->object(), 100.0f, Color::FromBytes(200, 60, 60));
      Anchor* a = s->object().AddComponent<Anchor>();
      a->side = Anchor::Side::Right;
      a->pixelOffset = {-40, 300 - 44.0f * i};
    }
    for (int i = 0; i < 3; ++i) {
      Sprite* b = sprite(root, "frame", 180, 64, -200.0f + 200 * i, -260, 95);
      b->object().AddComponent<BoxCollider>();
      label(&b->object(), i == 0 ? "出す" : (i == 1 ? "パス" : "キャンセル"), 28, 0, 0, 96);
    }
    Object* chat = Object::Create("chat", root);
    Panel* panel = chat->AddComponent<Panel>();
    panel->depth = 2;
    panel->clipping = true;
    // The region reaches from y = -220 to -20, while the chat rows start at -40 and go down in
    // steps of 24 to -496, so the lower rows fall outside it and exercise the clipping.
    panel->SetClipRegionCentered(0, -120, 600, 200);
    // Fills up to a fixed total, whatever was built above: 140 widgets exist here, so 155 chat
    // lines are added, and the five timers bring the count to 300. The loop ends because label()
    // raises the count.
    while (widgets < 295) {
      int i = widgets;
      label(chat, "[80FF80]CPU" + std::to_string(i % 5) + "[-]: よろしくお願いします", 20, 0,
            -40.0f - 24 * (i % 20), 1);
    }
    for (int i = 0; i < 5; ++i) timers.push_back(label(root, "00", 32, -260, 300 - 40.0f * i, 99));
    app.RunFrames(2);  // lays every label out once
  }

  ~Scene() {
    // The UI system goes first, while app and display still exist and logging is still quiet.
    ui.reset();
    Logger::SetEcho(true);
  }

  Application app;
  HeadlessDisplay display{640, 1136};
  std::unique_ptr<UiSystem> ui;
  // Not owned: the labels belong to their objects in the scene.
  std::vector<Label*> timers;
  int widgets = 0;
  int frame = 0;
};

// One frame without drawing: a finger slides over the hand and the card under it is picked
// (as the hand input does every motion), five countdown labels change text, tweens, anchors
// and the rest run; then the layout: drawing order collected, every label laid out.
void BM_UiUpdate300Widgets(benchmark::State& state) {
  Scene scene;
  // Without this, RunFrame could draw as well, and the render would be counted in the update.
  scene.ui->SetRenderEachFrame(false);
  // The finger goes down once and is never lifted, so every move in the loop is part of one drag.
  scene.ui->input().InjectDown({40, 140});
  UiRoot* root = Object::Find("UIRoot")->GetComponent<UiRoot>();
  UiCamera* camera = root->object().GetComponent<UiCamera>();
  UiRenderer layout;
  int hits = 0;
  for (auto _ : state) {
    ++scene.frame;
    // x runs from 40 to 539 and then jumps back to 40, which keeps the finger within the row of
    // cards.
    Vec2 finger{40.0f + (scene.frame % 500), 140};
    scene.ui->input().InjectMove(finger);
    // The text differs from the frame before, so no label can keep its old layout.
    for (Label* t : scene.timers) t->SetText(std::to_string(scene.frame % 60));
    scene.app.RunFrame();
    hits += camera->Raycast(finger) != nullptr;
    // Drawing is off, so the layout is asked for explicitly. The renderer lives outside the loop,
    // as one would across the frames of a running program.
    layout.Layout(*root);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["widgets"] = scene.widgets;
}
BENCHMARK(BM_UiUpdate300Widgets)->Unit(benchmark::kMillisecond);

// The headless software render of the same scene into the 640 × 1136 frame.
void BM_UiSoftwareRender300Widgets(benchmark::State& state) {
  Scene scene;
  // No frame is run between renders, so this is the cost of drawing an unchanged scene.
  for (auto _ : state) scene.ui->Render();
  state.counters["widgets"] = scene.widgets;
  state.counters["drawn"] = scene.ui->lastDrawCount();
}
BENCHMARK(BM_UiSoftwareRender300Widgets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
