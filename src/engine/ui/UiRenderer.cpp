/*
 * Collects a root's widgets in drawing order, then lays them out or draws them into a frame.
 * items_ is refilled by each pass, so it describes the last root handled.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/Object.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void UiRenderer::Render(UiRoot& root, Texture& frame) {
  // Only Render advances the quad cache; roots drawn over it belong to the same frame.
  quads_.NextFrame();
  SoftwareRenderer(frame).Clear(Color::Black());
  RenderOver(root, frame);
}

void UiRenderer::Layout(UiRoot& root) {
  UiTree::Collect(host::OwnerOf(root), root.scaling(), &items_, nullptr);
  for (const auto& item : items_) item.widget->Layout();
}

void UiRenderer::RenderOver(UiRoot& root, Texture& frame) {
  // The size must be set before scaling() is read, or the old screen size would place the widgets.
  root.SetScreenSize(frame.width(), frame.height());
  UiRootScaling scaling = root.scaling();
  UiTree::Collect(host::OwnerOf(root), scaling, &items_, nullptr);
  SoftwareRenderer renderer(frame, &quads_);
  const Affine2 worldToPixels = scaling.WorldToPixels();
  const RectI viewport = scaling.viewport();
  for (const auto& item : items_) {
    // Intersecting with the viewport keeps widgets out of the black bars.
    UiDrawContext ctx{renderer, fonts_, item.clip.Intersect(viewport)};
    if (ctx.clip.Empty()) continue;
    item.widget->Draw(ctx, worldToPixels * item.localToWorld, item.alpha);
  }
}

}  // namespace engine::ui
