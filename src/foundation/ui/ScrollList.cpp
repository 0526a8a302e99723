/*
 * Turns movement of the panel's clip region into a first row index and reassigns the pooled rows
 * from it. Start hooks OnClipMove to the panel and takes the resting top as zero; after that,
 * SetViews runs when the index changes. UpdateRuleViews must be called to give the list its row
 * count, since until then each row is reported as empty.
 */
#include "foundation/ui/ScrollList.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/ScrollBar.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/ScrollContent.h"

namespace daifugo {

void ScrollList::Start() {
  engine::ui::ScrollView* view = scrollView.get();
  if (!view) return;
  view->ResetPosition();
  engine::ui::Panel* panel = view->panel();
  if (!panel) return;
  engine::Ref<ScrollList> self(this);
  panel->onClipMove.Clear();  // the list is the one listener
  panel->onClipMove += [self](engine::ui::Panel& p) {
    if (ScrollList* list = self.get()) list->OnClipMove(p);
  };
  OnClipMove(*panel);  // the top at rest
}

void ScrollList::OnClipMove(engine::ui::Panel& panel) {
  const int before = scrollIndex;
  const engine::RectF clip = panel.finalClipRegion();
  const float top = clip.y + clip.h;
  if (!initOnScroll) {
    initOnScroll = true;
    startTop = top;
    scrollY = 0;
    scrollIndex = 0;
  } else {
    scrollY = startTop - top;
    // Scrolling down lowers the clip's top: with a pitch of 100, a fall of 250 gives index 2.
    // Floor matters above the start, where scrollY = -30 must give -1 and not 0.
    scrollIndex = static_cast<int>(std::floor(scrollY / viewPitch));
  }
  if (scrollIndex != before) SetViews();
}

void ScrollList::SetViews() {
  const int n = static_cast<int>(views.size());
  for (int i = 0; i < n; ++i) {
    const int d = scrollIndex + i;
    // The double modulo keeps the slot in range for negative indices: with five rows, d = 7 uses
    // slot 2 and d = -1 uses slot 4.
    engine::Object* row = views[static_cast<std::size_t>(((d % n) + n) % n)].get();
    if (!row) continue;
    row->SetLocalPosition({0, -viewPitch * static_cast<float>(d), 0});
    onSetView.Raise(*row, d < 0 || d >= viewDataMax ? -1 : d);
  }
}

void ScrollList::UpdateRuleViews(int dataRows) {
  viewDataMax = dataRows < 0 ? 0 : dataRows;
  if (engine::ui::Widget* w = viewsWidget.get())
    w->SetHeight(static_cast<int>(std::ceil(viewPitch * static_cast<float>(viewDataMax))));
  // Called even when the index is unchanged, because the data behind the rows may have changed.
  SetViews();
  // An empty list stops here, before the division by the row count.
  if (viewDataMax == 0) return;
  if (engine::ui::ScrollView* view = scrollView.get()) {
    if (engine::ui::ScrollBar* bar = view->verticalScrollBar.get())
      bar->SetValue(scrollY / viewPitch / static_cast<float>(viewDataMax));
    view->UpdatePosition();
  }
}

// Leaves startTop as it is and does not call SetViews itself; UpdateRuleViews refills the rows.
void ScrollList::ResetPosition() {
  if (engine::ui::ScrollView* view = scrollView.get()) view->ResetPosition();
  scrollY = 0;
  scrollIndex = 0;
}

ScrollList& ScrollList::Build(engine::Object& root, const std::string& rowTemplate, int rows,
                              int width, int height, float pitch) {
  auto* list = root.AddComponent<ScrollList>();
  list->viewPitch = pitch;
  engine::Object* viewObject = engine::Object::Create("ScrollView", &root);
  auto* panel = viewObject->AddComponent<engine::ui::Panel>();
  panel->clipping = true;
  // Rows are placed by their centres, so the clip's top sits half a pitch above row 0. A height of
  // 600 with a pitch of 100 gives a centre of -250 and a range from 50 to -350; scrolled by half a
  // row, that shows parts of seven rows, so `rows` must allow for one extra.
  panel->SetClipRegionCentered(0, static_cast<float>(-height) / 2 + pitch / 2,
                               static_cast<float>(width), static_cast<float>(height));
  auto* view = viewObject->AddComponent<engine::ui::ScrollView>();
  view->movement = engine::ui::ScrollView::Movement::Vertical;
  engine::Object* barObject = engine::Object::Create("ScrollBar", &root);
  view->verticalScrollBar = barObject->AddComponent<engine::ui::ScrollBar>();
  engine::Object* content = engine::Object::Create("Content", viewObject);
  content->SetLocalPosition({0, pitch / 2, 0});
  auto* contentWidget = content->AddComponent<ScrollContent>();
  contentWidget->SetPivot(engine::ui::Pivot::Top);
  contentWidget->SetSize(width, 0);
  list->scrollView = view;
  list->viewsWidget = contentWidget;
  for (int i = 0; i < rows; ++i) {
    engine::Object* row = CreateTemplate::AddChild(viewObject, rowTemplate, true);
    row->SetName("Row" + std::to_string(i));
    list->views.emplace_back(row);
  }
  return *list;
}

}  // namespace daifugo
