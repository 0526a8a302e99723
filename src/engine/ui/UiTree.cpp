/*
 * Flattens the object tree below a UI root into a list of things to draw and a list of things to
 * hit. The walk goes from parent to child, handing down transform, alpha and panel state by value
 * or const reference, so siblings do not affect each other's. Both lists are sorted with the same
 * keys, so drawing and picking agree on what lies on top. LocalToUi finds the transform of a
 * single object by climbing instead.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

struct PanelState {
  int depth = 0;
  int order = 0;
  RectI clip;
};

struct Walker {
  const UiRootScaling& scaling;
  Affine2 worldToPixels;
  std::vector<UiDrawItem>* draws;
  std::vector<UiHitItem>* hits;
  int panelCount = 0;
  int order = 0;

  RectI ClipOf(const Panel& panel, const Affine2& localToWorld, const RectI& outer) const {
    if (!panel.clipping) return outer;
    RectF r = panel.finalClipRegion();
    Affine2 m = worldToPixels * localToWorld;
    Vec2f c[4] = {m.Apply({r.x, r.y}), m.Apply({r.Right(), r.y}), m.Apply({r.x, r.Top()}),
                  m.Apply({r.Right(), r.Top()})};
    // The bounding box of all four corners is needed because y is flipped and a panel may be
    // turned; a turned panel clips to the upright rectangle around it.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // The edges are rounded, not the width: 10.4 to 20.6 becomes 10 to 21, width 11, and
    // neighbouring regions that share an edge still meet.
    RectI px{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    px.w = static_cast<int>(std::lround(x1)) - px.x;
    px.h = static_cast<int>(std::lround(y1)) - px.y;
    return px.Intersect(outer);
  }

  void Visit(Object& obj, const Affine2& parentToWorld, float parentAlpha, PanelState panel) {
    if (!host::ActiveInHierarchy(obj)) return;
    Affine2 localToWorld = parentToWorld * host::LocalMatrix(obj);
    float alpha = parentAlpha;
    if (Panel* p = host::Get<Panel>(obj); p && host::Enabled(*p)) {
      // Panels count from 1, so content outside them, which has depth 0 and order 0, sorts below a
      // panel of depth 0. The new clip can only shrink the outer one.
      panel = {p->depth, ++panelCount, ClipOf(*p, localToWorld, panel.clip)};
      alpha *= p->alpha;
    }
    Widget* widget = host::Get<Widget>(obj);
    if (widget) {
      // Applied even when the widget is disabled: its children still inherit its alpha.
      alpha *= widget->alpha();
      if (draws && host::Enabled(*widget) && alpha > 0.0f) {
        draws->push_back({widget, localToWorld, alpha, panel.clip, panel.depth, panel.order,
                          widget->depth(), order});
      }
    }
    if (hits) {
      if (BoxCollider* box = host::Get<BoxCollider>(obj); box && host::Enabled(*box)) {
        hits->push_back({&obj, box, localToWorld, panel.clip, panel.depth, panel.order,
                         widget ? widget->depth() : 0, order});
      }
    }
    // Raised before the children are visited, so a parent sorts below its children when the other
    // keys are equal.
    ++order;
    host::ForEachChild(obj, [&](Object& child) { Visit(child, localToWorld, alpha, panel); });
  }
};

template <typename Item>
void SortByDrawOrder(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    if (a.panelOrder != b.panelOrder) return a.panelOrder < b.panelOrder;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
}

}  // namespace

void UiTree::Collect(Object& root, const UiRootScaling& scaling, std::vector<UiDrawItem>* draws,
                     std::vector<UiHitItem>* hits) {
  if (draws) draws->clear();
  if (hits) hits->clear();
  Walker w{scaling, scaling.WorldToPixels(), draws, hits};
  PanelState top{0, 0, {0, 0, scaling.screenWidth(), scaling.screenHeight()}};
  // The root's own transform is the UI world's origin.
  w.Visit(root, host::LocalMatrix(root).Inverse(), 1.0f, top);
  if (draws) SortByDrawOrder(*draws);
  if (hits) SortByDrawOrder(*hits);
}

Affine2 UiTree::LocalToUi(Object& object) {
  Affine2 m;
  for (Object* o = &object; o; o = host::ParentOf(*o)) {
    // Stops before the root's own matrix is applied, just as Collect cancels that matrix.
    if (host::Get<UiRoot>(*o)) break;
    m = host::LocalMatrix(*o) * m;
  }
  return m;
}

}  // namespace engine::ui
