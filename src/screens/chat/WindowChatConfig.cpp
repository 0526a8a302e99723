/*
 * Lets the player edit the stored chat phrases and has new texts checked before they replace the
 * old. Open finds or builds the window, and Start fills it with rows whose index ties them to a
 * slot of the palette. Typing marks a row in changeMessages, and a submit or a close sends its
 * text to the check. An accepted answer goes into the palette; a refused row gets its stored
 * phrase back. editing_ is raised around text set by code, so that it does not count as typing.
 */
#include "screens/chat/WindowChatConfig.h"

#include <algorithm>
#include <map>

#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/chat/ChatMessageConfig.h"
#include "social/ChatMessages.h"
#include "social/ConnectorExexCheckWord.h"

namespace daifugo {
namespace {

// Base of the stacking: the shade sits at 60, the window picture at 61, the title and the clipped
// list at 62, rows and buttons at 63.
constexpr int kDepth = 60;

std::string WithoutLineBreaks(std::string text) {
  std::erase(text, '\n');
  std::erase(text, '\r');
  return text;
}

}  // namespace

WindowChatConfig* WindowChatConfig::Open() {
  engine::Object* root = engine::Object::FindWithTag("UIRoot");
  if (root == nullptr) return nullptr;
  engine::Object* o = root->FindChild(kName);
  WindowChatConfig* window = o ? o->GetComponent<WindowChatConfig>() : &Build(*root);
  window->object().SetActive(true);
  return window;
}

// started is set last, so text changes raised while the rows are being filled are not taken for
// edits.
void WindowChatConfig::Start() {
  CreateRows();
  LayOut();
  if (scrollView) scrollView->ResetPosition();
  started = true;
}

void WindowChatConfig::CreateRows() {
  if (!messageRoot) return;
  const std::vector<std::string>& palette = ChatMessages::instance().messages;
  engine::Ref<WindowChatConfig> self(this);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // The position in the palette becomes the row's index, which later decides the slot its text
    // is written to or restored from.
    ChatMessageConfig& row =
        ChatMessageConfig::Create(*messageRoot, palette[i], static_cast<int>(i), kDepth + 3);
    row.onChange = [self](ChatMessageConfig& r) {
      if (self) self->OnChangeMessage(r);
    };
    row.onSubmit = [self](ChatMessageConfig& r) {
      if (self) self->OnSubmitMessage(r);
    };
    messages.push_back(&row);
  }
}

// Cutting the text calls SetText, which may raise this change again; editing_ makes the inner call
// return. A row typed in several times is listed once, so a close sends one request for it.
void WindowChatConfig::OnChangeMessage(ChatMessageConfig& row) {
  if (editing_) return;
  editing_ = true;
  const std::string cut = checker.CheckMessageLength(WithoutLineBreaks(row.text()));
  if (cut != row.text()) row.SetText(cut);
  row.Fit();
  editing_ = false;
  if (started &&
      std::find(changeMessages.begin(), changeMessages.end(), &row) == changeMessages.end()) {
    changeMessages.push_back(&row);
  }
}

void WindowChatConfig::OnSubmitMessage(ChatMessageConfig& row) {
  // This row is checked right now, so a close need not check it again unless it is typed in later.
  std::erase(changeMessages, &row);
  auto* request = object().AddComponent<ConnectorExexCheckWord>();
  engine::Ref<WindowChatConfig> self(this);
  engine::Ref<ChatMessageConfig> target(&row);
  // The first callback stores the returned text and saves it, the second puts the stored phrase
  // back. Either may run after the window or the row is gone, hence the Refs tested first.
  check_ = request->CheckNGWord(
      row.text(), &OptionsOverlay, &OptionsDialog,
      [self, target](const std::string& accepted) {
        if (!self || !target) return;
        std::vector<std::string>& palette = ChatMessages::instance().messages;
        self->editing_ = true;
        target->SetText(accepted);
        self->editing_ = false;
        if (target->index >= 0 && static_cast<std::size_t>(target->index) < palette.size()) {
          palette[static_cast<std::size_t>(target->index)] = accepted;
        }
        ChatMessages::instance().Save();
        self->LayOut();
        if (self->scrollView) self->scrollView->UpdateScrollbars();
      },
      [self, target] {
        if (!self || !target) return;
        const std::vector<std::string>& palette = ChatMessages::instance().messages;
        // The cast turns a negative index into a huge number, so -1 fails the size test below just
        // as an index past the end does.
        const auto index = static_cast<std::size_t>(target->index);
        self->editing_ = true;
        if (index < palette.size()) target->SetText(palette[index]);
        self->editing_ = false;
        self->LayOut();
      },
      false);
}

void WindowChatConfig::OnButtonClose() {
  if (checking_) return;
  if (changeMessages.empty()) {
    object().SetActive(false);
    return;
  }
  check_ = CheckChanged();
}

engine::Task WindowChatConfig::CheckChanged() {
  checking_ = true;
  DialogConnecting* overlay = OptionsOverlay();
  engine::Ref<DialogConnecting> shown(overlay);
  if (overlay != nullptr) overlay->Open();
  auto* request = object().AddComponent<ConnectorExexCheckWord>();
  std::vector<engine::Ref<ChatMessageConfig>> rejected;
  std::string reason;
  std::vector<std::string>& palette = ChatMessages::instance().messages;
  // Typing or a submit can alter changeMessages while a request is awaited, so the loop walks a
  // copy.
  const std::vector<ChatMessageConfig*> edited = changeMessages;
  for (ChatMessageConfig* row : edited) {
    engine::Ref<ChatMessageConfig> target(row);
    if (!target) continue;
    bool answered = false;
    engine::Task ask = request->Connect(
        target->text(), [&answered] { answered = true; }, false);
    co_await ask;
    // A failed request is on its way to the error scene.
    if (!answered) co_return;
    if (!target) continue;
    // The answer is the text to store when accepted, or the reason to show when refused; with
    // several refusals the dialog shows the last one.
    const std::string answer = request->resultText().value_or(std::string());
    if (request->isResultOk()) {
      const auto index = static_cast<std::size_t>(target->index);
      if (index < palette.size()) palette[index] = answer;
      editing_ = true;
      target->SetText(answer);
      editing_ = false;
    } else {
      rejected.push_back(target);
      reason = answer;
    }
  }
  engine::Object::Destroy(request);
  changeMessages.clear();
  if (shown) {
    engine::Task wait = shown->Wait();
    co_await wait;
  }
  checking_ = false;
  if (!rejected.empty()) {
    if (shown) shown->Close(nullptr, true);
    Dialog* dialog = OptionsDialog();
    engine::Ref<WindowChatConfig> self(this);
    // Runs later from the dialog's OK, after this task has ended, so it owns copies of the Refs. A
    // vanished row gets index stored.size(), which fails the test and skips it.
    auto restore = [self, rejected] {
      if (!self) return;
      const std::vector<std::string>& stored = ChatMessages::instance().messages;
      self->editing_ = true;
      for (const auto& row : rejected) {
        const auto index = row ? static_cast<std::size_t>(row->index) : stored.size();
        if (index < stored.size()) row->SetText(stored[index]);
      }
      self->editing_ = false;
      self->LayOut();
    };
    if (dialog == nullptr) {
      restore();
      co_return;
    }
    dialog->Open(reason, false, true);
    dialog->onButtonOk.Clear();
    dialog->onButtonOk += restore;
    co_return;
  }
  ChatMessages::instance().Save();
  LayOut();
  if (shown) shown->Close();
  object().SetActive(false);
}

void WindowChatConfig::OnButtonReset() {
  Dialog* dialog = OptionsDialog();
  if (dialog == nullptr) return;
  dialog->Open(std::string(kResetQuestion), true);
  dialog->onButtonYes.Clear();
  dialog->onButtonNo.Clear();
  engine::Ref<WindowChatConfig> self(this);
  dialog->onButtonYes += [self] {
    if (self) self->Reset();
  };
}

// The palette is reset and saved before the rows read it. Pending edits are forgotten too, so a
// close right after sends no check.
void WindowChatConfig::Reset() {
  ChatMessages& phrases = ChatMessages::instance();
  phrases.Reset();
  phrases.Save();
  editing_ = true;
  for (ChatMessageConfig* row : messages) {
    const auto index = static_cast<std::size_t>(row->index);
    // Rows beyond a shorter palette keep what they show.
    if (index < phrases.messages.size()) row->SetText(phrases.messages[index]);
  }
  editing_ = false;
  changeMessages.clear();
  LayOut();
  if (scrollView) scrollView->ResetPosition();
  if (Dialog* dialog = OptionsDialog()) {
    // The question's Yes handler is removed before the same dialog shows the notice, and OK is
    // cleared so that a restore left from a refusal cannot run.
    dialog->onButtonYes.Clear();
    dialog->Open(std::string(kResetDone), false);
    dialog->onButtonOk.Clear();
  }
}

void WindowChatConfig::LayOut() {
  grid.Reposition(Widgets());
}

std::vector<ChatMessage*> WindowChatConfig::Widgets() const {
  return {messages.begin(), messages.end()};
}

Dialog* WindowChatConfig::OptionsDialog() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache ? cache->Get<Dialog>(Dialog::kTemplate) : nullptr;
}

DialogConnecting* WindowChatConfig::OptionsOverlay() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache ? cache->Get<DialogConnecting>(DialogConnecting::kTemplate) : nullptr;
}

WindowChatConfig& WindowChatConfig::Build(engine::Object& uiRoot) {
  using namespace uibuild;
  engine::Object* o = Child(uiRoot, kName);
  o->AddComponent<engine::ui::Panel>()->depth = kDepth;
  auto* window = o->AddComponent<WindowChatConfig>();
  engine::ui::Sprite* shade = SpriteChild(*o, "Shade", "ui", "black", 640, 1136, kDepth, 0, 0);
  shade->SetAlpha(0.5f);
  SpriteChild(*o, "Window", "ui", "dialog_window", 620, 860, kDepth + 1, 0, 0);
  LabelChild(*o, "Title", "チャットの定型文", 32, 560, 50, kDepth + 2, 0, 380)->SetColor(kTextDark);
  engine::Object* view = Child(*o, "ScrollView");
  auto* panel = view->AddComponent<engine::ui::Panel>();
  panel->clipping = true;
  panel->depth = kDepth + 2;
  panel->SetClipRegionCentered(0, 20, 580, 660);
  auto* scroll = view->AddComponent<engine::ui::ScrollView>();
  scroll->movement = engine::ui::ScrollView::Movement::Vertical;
  window->scrollView = scroll;
  window->messageRoot = Child(*view, "Messages", -270, 320);
  // The clip is 580 wide around 0, so it spans -290 to 290; rows start at -270 and may reach 270,
  // leaving 20 on each side.
  window->grid.messageMaxW = 540;
  // Rows are spaced by the balloons around the texts.
  window->grid.messageSpaceH = 10 + 2 * ChatMessageConfig::kPadding + ChatMessageConfig::kTail;
  // Not for the player: alpha 0 hides it, and ResizeFreely lets its size follow the text it is
  // given. The checker gets it together with the limit of 480.
  engine::ui::Label* measure =
      LabelChild(*o, "TestLabelHidden", "", ChatMessageConfig::kFontSize, 10, 10, 0, 0, 0);
  measure->overflow = engine::ui::Overflow::ResizeFreely;
  measure->SetAlpha(0);
  window->checker.testLabelHidden = measure;
  window->checker.maxWidth = 480;
  ButtonChild(*o, "ButtonReset", "button_red", "初期化", 200, 76, kDepth + 3, -140, -360,
              [window] { window->OnButtonReset(); });
  ButtonChild(*o, "ButtonClose", "button_gray", "閉じる", 200, 76, kDepth + 3, 140, -360,
              [window] { window->OnButtonClose(); });
  return *window;
}

}  // namespace daifugo
