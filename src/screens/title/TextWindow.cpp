/*
 * Assembles a titled modal window with a scrolling text area and returns its parts. Build starts
 * from ModalFrame and adds the title, the clipped scroll view, the thumb and the DialogAnime. The
 * text label grows with its content inside the fixed clip area, and the scroll view moves that
 * content vertically.
 */
#include "screens/title/TextWindow.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/ScrollThumb.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

// The scroll area's content: sized by the text, drawing nothing itself.
class TextContent : public engine::ui::Widget {
 public:
  void Draw(engine::ui::UiDrawContext&, const engine::Affine2&, float) override {}
};

}  // namespace

TextWindow TextWindow::Build(engine::Object& root, const Options& options) {
  using namespace uibuild;
  const ModalFrame frame = ModalFrame::Build(
      root,
      {.depth = options.depth, .dimAlpha = 0.6f, .width = options.width, .height = options.height});
  TextWindow built;
  built.window = frame.window;
  // Positions count from the window's centre. For a height of 800 the top is 400, the title lies
  // at 340 and the text area starts at 290.
  const float top = options.height / 2.0f;
  built.titleLabel = LabelChild(*frame.window, "Title", options.heading, 34, options.width - 60, 56,
                                2, 0, top - 60);
  built.titleLabel->SetColor(kTextDark);

  const int textWidth = options.width - 70;
  const float areaTop = top - 110;
  engine::Object* viewObject = Child(*frame.window, "ScrollView", 0, areaTop);
  auto* panel = viewObject->AddComponent<engine::ui::Panel>();
  panel->depth = options.depth + 1;
  panel->clipping = true;
  // The view's origin is the area's top edge, so the clip is centred half a text height below it:
  // a height of 500 covers 0 down to -500.
  panel->SetClipRegionCentered(0, -options.textHeight / 2.0f, static_cast<float>(textWidth),
                               static_cast<float>(options.textHeight));
  built.scrollView = viewObject->AddComponent<engine::ui::ScrollView>();
  built.scrollView->movement = engine::ui::ScrollView::Movement::Vertical;
  engine::Object* content = Child(*viewObject, "Content");
  auto* contentWidget = content->AddComponent<TextContent>();
  contentWidget->SetPivot(engine::ui::Pivot::Top);
  contentWidget->SetSize(textWidth, options.textHeight);
  built.textLabel = LabelChild(*content, "Text", "", 26, textWidth, options.textHeight, 0);
  // With the pivot at the top, added lines extend the text downward and the first line keeps its
  // place.
  built.textLabel->SetPivot(engine::ui::Pivot::Top);
  built.textLabel->overflow = engine::ui::Overflow::ResizeHeight;
  built.textLabel->alignment = engine::ui::HAlign::Left;
  built.textLabel->spacingY = 6;
  built.textLabel->SetColor(kTextDark);
  // A text taller than its area shows a thumb at the area's right edge.
  built.scrollThumb = &ScrollThumb::Build(*frame.window, *built.scrollView, textWidth / 2.0f + 14,
                                          areaTop, static_cast<float>(options.textHeight), 3);

  built.anime = root.AddComponent<DialogAnime>();
  built.anime->bg = frame.bg;
  built.anime->window = frame.window;
  built.anime->bgAlpha = 0.6f;
  // Built hidden, so nothing appears until the root is activated.
  root.SetActive(false);
  return built;
}

}  // namespace daifugo
