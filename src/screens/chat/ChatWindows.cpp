/*
 * Builds the table's two chat windows, the log and the input window, together with the strip of
 * buttons that opens them, and finds them again by name. Show creates everything on its first call
 * and links the windows to each other; later calls only reactivate the log and the strip. No
 * pointers are stored here: Log and Select search under the UI root each time, so the object names
 * are what ties the calls together. Both windows start at their closed positions below the table.
 */
#include "screens/chat/ChatWindows.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/ScrollContent.h"
#include "foundation/ui/UiBuild.h"
#include "screens/chat/ChatMessageSelect.h"
#include "screens/chat/WindowChatLog.h"
#include "screens/chat/WindowChatSelect.h"
#include "table/AudiencesInfo.h"

namespace daifugo {
namespace {

constexpr int kDepth = 40;
// The base for the windows' panels: the button strip uses 89, the log 90, the input window 91 and
// its phrase list 92, so the later ones draw over the earlier ones.
constexpr int kPanelDepth = 90;
constexpr float kLogClosedY = -1300;
constexpr float kLogOpenY = -120;
// The free band on the left between the seat above and the user's seat.
constexpr float kButtonsX = -250;
constexpr float kButtonsY = -40;
// The log's top row (buttons, spectators) and, below it, the clip its lines scroll in.
constexpr float kTopRowY = 600;
constexpr int kAudienceSlots = 4;
constexpr float kClipWidth = 640;
constexpr float kClipHeight = 700;
// With a height of 700 the clip spans y from -150 to 550, which leaves the top row at 600
// uncovered.
constexpr float kClipCentreY = 200;
constexpr float kLinesOpenY = -100;
// Closed, nothing is cut: the 30 lines' column stays below the screen.
constexpr float kLinesClosedY = -2600;

// A panel of its own draws the window above the table's cards.
void OwnPanel(engine::Object& o, int depth) {
  o.AddComponent<engine::ui::Panel>()->depth = depth;
}

engine::Object* UiRootObject() {
  return engine::Object::FindWithTag("UIRoot");
}

}  // namespace

// Does nothing without a UI root. The log's presence stands for both windows, as they are built
// together.
void ChatWindows::Show() {
  engine::Object* root = UiRootObject();
  if (root == nullptr) return;
  WindowChatLog* log = Log();
  if (log == nullptr) {
    log = &BuildLog(*root);
    // Has to come after BuildLog, which creates the button strip that BuildSelect looks for to
    // place the table's chat button.
    WindowChatSelect& select = BuildSelect(*root);
    // Each window needs the other, so the links can be set only when both exist.
    select.windowChatLog = log;
    log->windowChatSelect = &select;
    select.buttonChat2 = log->buttonChatOnWindow;
  }
  log->object().SetActive(true);
  if (engine::Object* strip = root->FindChild(kButtonsName)) strip->SetActive(true);
}

// Either window may be missing, for example before the first Show, and is then skipped.
void ChatWindows::UpdateEnableChat() {
  if (WindowChatSelect* select = Select()) select->UpdateEnableChat();
  if (WindowChatLog* log = Log()) log->UpdateEnableChat();
}

// Returns null when the root, the window object or its component is missing; Show takes that as a
// request to build.
WindowChatLog* ChatWindows::Log() {
  engine::Object* root = UiRootObject();
  engine::Object* o = root ? root->FindChild(kLogName) : nullptr;
  return o ? o->GetComponent<WindowChatLog>() : nullptr;
}

WindowChatSelect* ChatWindows::Select() {
  engine::Object* root = UiRootObject();
  engine::Object* o = root ? root->FindChild(kSelectName) : nullptr;
  return o ? o->GetComponent<WindowChatSelect>() : nullptr;
}

WindowChatLog& ChatWindows::BuildLog(engine::Object& uiRoot) {
  using namespace uibuild;
  engine::Object* o = Child(uiRoot, kLogName, 0, kLogClosedY);
  OwnPanel(*o, kPanelDepth);
  auto* log = o->AddComponent<WindowChatLog>();
  log->windowOpenPos = {0, kLogOpenY, 0};
  engine::ui::Sprite* back = SpriteChild(*o, "Back", "ui", "black", 640, 900, 0, 0, 300);
  back->SetAlpha(0.75f);
  auto* collider = back->object().AddComponent<engine::ui::BoxCollider>();
  // The window starts closed, so its background must not catch touches yet; the log keeps the
  // collider in order to switch it.
  collider->SetEnabled(false);
  log->back = collider;
  BuildLines(*o, *log);

  engine::Object* buttons = Child(*o, "Buttons");
  ButtonChild(*buttons, "ButtonClose", "button_gray", "閉じる", 160, 70, kDepth + 5, 230, kTopRowY,
              [log] { log->OnButtonClose(); });
  log->buttonChatOnWindow = ButtonChild(*buttons, "ButtonChat", "button_green", "チャット", 200, 70,
                                        kDepth + 5, 40, kTopRowY, [log] {
                                          // Read at the tap, not at building time: the link is
                                          // still empty here and is set by Show after BuildSelect.
                                          if (log->windowChatSelect) {
                                            log->windowChatSelect->OnButtonChat();
                                          }
                                        });
  // Hidden at first, like the audience below; the log gets both roots so that it can show them.
  buttons->SetActive(false);
  log->buttonsRoot = buttons;
  // Who watches the table, beside the buttons.
  engine::Object* audience = Child(*o, "Audience");
  AudiencesInfo::Build(*Child(*audience, "AudiencesInfo", -290, kTopRowY), kAudienceSlots);
  audience->SetActive(false);
  log->audienceRoot = audience;
  // The table's buttons on the left: the log, and the chat input below it.
  engine::Object* strip = Child(uiRoot, kButtonsName, kButtonsX, kButtonsY);
  // One below the log's panel, so the open log covers the strip.
  OwnPanel(*strip, kPanelDepth - 1);
  ButtonChild(*strip, "ButtonLog", "button_blue", "ログ", 120, 60, kDepth, 0, 0,
              [log] { log->OnButtonLog(); });
  return *log;
}

// The lines scroll inside the background below the top row; they rest on an invisible area
// the size of the clip, which also takes the drags.
void ChatWindows::BuildLines(engine::Object& window, WindowChatLog& log) {
  using namespace uibuild;
  engine::Object* view = Child(window, "ScrollView");
  auto* panel = view->AddComponent<engine::ui::Panel>();
  panel->depth = kPanelDepth;
  panel->SetClipRegionCentered(0, kClipCentreY, kClipWidth, kClipHeight);
  auto* scroll = view->AddComponent<engine::ui::ScrollView>();
  scroll->movement = engine::ui::ScrollView::Movement::Vertical;
  // Off while the window is closed, matching the disabled background collider.
  scroll->SetEnabled(false);
  log.scrollView = scroll;
  // Centred on the clip and of the same size, so a drag anywhere in the visible area meets its
  // collider, even between lines or with no lines at all.
  engine::Object* area = Child(*view, "Content", 0, kClipCentreY);
  auto* content = area->AddComponent<ScrollContent>();
  content->SetSize(static_cast<int>(kClipWidth), static_cast<int>(kClipHeight));
  area->AddComponent<engine::ui::BoxCollider>();
  engine::Object* lines = Child(*view, "Messages", 0, kLinesClosedY);
  log.messageRoot = lines;
  log.messageOpenPos = {0, kLinesOpenY, 0};
  // Copied from the object just placed, so the closing position and the starting position cannot
  // drift apart.
  log.messageClosePos = lines->localPosition();
}

WindowChatSelect& ChatWindows::BuildSelect(engine::Object& uiRoot) {
  using namespace uibuild;
  engine::Object* o = Child(uiRoot, kSelectName, 0, -1000);
  OwnPanel(*o, kPanelDepth + 1);
  auto* select = o->AddComponent<WindowChatSelect>();
  // The window moves only vertically, between -1000 when closed and -268 when open.
  select->openPos = {0, -268, 0};
  select->closePos = {0, -1000, 0};
  SpriteChild(*o, "Window", "ui", "dialog_window", 640, 600, kDepth + 10, 0, 0);
  engine::Object* content = Child(*o, "Content");
  select->uiRoot = content;

  // Holds everything needed to pick, type and send a message, so that the whole group can be
  // switched through one object. Its counterpart is the Disabled object below.
  engine::Object* enabled = Child(*content, "Enabled");
  engine::Object* view = Child(*enabled, "ScrollView", 0, 0);
  auto* panel = view->AddComponent<engine::ui::Panel>();
  panel->clipping = true;
  panel->depth = kPanelDepth + 2;
  panel->SetClipRegionCentered(0, 60, 620, 360);
  auto* scroll = view->AddComponent<engine::ui::ScrollView>();
  scroll->movement = engine::ui::ScrollView::Movement::Vertical;
  select->scrollView = scroll;
  // The clip spans x from -310 to 310 and y from -120 to 240, so the first phrase starts 20 units
  // inside its top-left corner.
  select->messageRoot = Child(*view, "Messages", -290, 220);
  // Rows are spaced by the balloons around the texts.
  select->grid.messageSpaceH = 10 + 2 * ChatMessageSelect::kPadding + ChatMessageSelect::kTail;

  engine::ui::Sprite* inputBase =
      SpriteChild(*enabled, "InputBase", "ui", "list_player_base", 440, 70, kDepth + 12, -80, -200);
  (void)inputBase;
  engine::ui::Label* shown = LabelChild(*enabled, "Input", "", 26, 400, 50, kDepth + 13, -80, -200);
  shown->SetColor(kTextDark);
  shown->object().AddComponent<engine::ui::BoxCollider>();
  auto* field = shown->object().AddComponent<engine::ui::InputField>();
  field->label = shown;
  field->defaultText = "メッセージを入力";
  field->onChange += [select](const std::string&) { select->OnChangeInput(); };
  field->onSubmit += [select](const std::string&) { select->OnSubmitInput(); };
  select->input = field;
  // Measures typed text for the checker. Its font size of 26 has to match the input label above,
  // or the text would be cut at the wrong width. It is invisible through its alpha and sizes
  // itself freely, so the full width is measured.
  engine::ui::Label* measure = LabelChild(*o, "TestLabelHidden", "", 26, 10, 10, 0, 0, 0);
  measure->overflow = engine::ui::Overflow::ResizeFreely;
  measure->SetAlpha(0);
  select->checker.testLabelHidden = measure;
  // The width of the input label, so an accepted text fits the field.
  select->checker.maxWidth = 400;
  ButtonChild(*enabled, "ButtonSend", "button_orange", "送信", 160, 70, kDepth + 12, 220, -200,
              [select] { select->OnButtonSend(); });
  select->enableObjects.emplace_back(enabled);

  engine::Object* disabled = Child(*content, "Disabled");
  select->disableLabel = LabelChild(*disabled, "Label", "チャットはオフになっています。", 28, 560,
                                    160, kDepth + 12, 0, 120);
  select->disableLabel->SetColor(kTextDark);
  // Separate from the notice above it, so the question and its two buttons can be hidden while the
  // notice stays.
  engine::Object* confirm = Child(*disabled, "Confirm");
  LabelChild(*confirm, "Question", "チャットをオンにしますか？", 28, 560, 60, kDepth + 12, 0, 10)
      ->SetColor(kTextDark);
  ButtonChild(*confirm, "ButtonYes", "button_orange", "はい", 200, 80, kDepth + 12, -120, -100,
              [select] { select->OnButtonConfirmYes(); });
  ButtonChild(*confirm, "ButtonNo", "button_gray", "いいえ", 200, 80, kDepth + 12, 120, -100,
              [select] { select->OnButtonConfirmNo(); });
  select->chatConfirmRoot = confirm;
  select->disableObjects.emplace_back(disabled);

  // A child of the window itself rather than of Content, so it belongs to neither the enabled nor
  // the disabled group.
  ButtonChild(*o, "ButtonClose", "button_gray", "閉じる", 140, 60, kDepth + 12, 220, 250,
              [select] { select->OnButtonClose(); });
  // The table's chat button, below the log button.
  engine::Object* strip = uiRoot.FindChild(kButtonsName);
  // Placed 76 below the log button, which is 60 high, leaving a gap of 16. Without the strip the
  // button goes directly under the UI root.
  select->buttonChat =
      ButtonChild(*(strip ? strip : &uiRoot), "ButtonChat", "button_green", "チャット", 120, 60,
                  kDepth, 0, -76, [select] { select->OnButtonChat(); });
  // Only the window is switched off; the table's chat button hangs outside it and stays available
  // to open it.
  o->SetActive(false);
  return *select;
}

}  // namespace daifugo
