/*
 * Decides when a review request is due, shows it and acts on the answer. The next date and the
 * number of Yes answers live in preferences, so they carry over between runs. Run shows the
 * request and waits for its object to go inactive; the button handlers store the new date, set
 * reviewYes and start the closing. Run then reads that flag to choose between ending and going on
 * to the confirmation and the store page.
 */
#include "screens/title/DialogPleaseReview.h"

#include <charconv>
#include <chrono>
#include <string>

#include "engine/LocalClock.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/Utility.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueInt.h"
#include "foundation/storage/PreferenceValueString.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"
#include "server/AppServerData.h"
#include "server/ClientDevice.h"
#include "server/Life.h"
#include "server/TemporaryData.h"
#include "server/URLDefinition.h"

namespace daifugo {
namespace {

using namespace std::chrono_literals;

// Serves both as the wait before the very first request and as the delay after a Later answer.
constexpr auto kLater = 12h;
constexpr auto kYear = std::chrono::days(365);

PreferenceValueString DatePreference() {
  // The default is an empty string, which ParseTicks rejects, so reviewDate can tell that no date
  // was stored yet.
  return PreferenceValueString(std::string(PreferenceKeys::kNextReviewRequest), "", false, true);
}

PreferenceValueInt CountPreference() {
  return PreferenceValueInt(std::string(PreferenceKeys::kReviewAnsweredYes), 0, true);
}

std::optional<std::int64_t> ParseTicks(const std::string& text) {
  std::int64_t ticks = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, ticks);
  // The whole text must be one number that fits 64 bits: "12x", an empty string and an overflowing
  // value all give nullopt.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return ticks;
}

// The captions of the three answers, first for a first request, then for a repeated one.
struct ButtonTexts {
  // The path below DialogReview; it must match the object names that Build gives the buttons.
  const char* child;
  const char* first;
  const char* again;
};
constexpr ButtonTexts kButtonTexts[] = {
    {"Window/Buttons/01-ButtonYes/Text", "b_review_answer_B", "b_review_answer_B2"},
    {"Window/Buttons/02-ButtonAtode/Text", "b_review_answer_C", "b_review_answer_C2"},
    {"Window/Buttons/03-ButtonNo/Text", "b_review_answer_D", "b_review_answer_D2"},
};

}  // namespace

std::int64_t DialogPleaseReview::ToTicks(DateTime date) {
  // One millisecond is 10,000 ticks of 100 ns, so 2 ms after the Unix epoch is kUnixEpochTicks +
  // 20,000. Anything finer than a millisecond is dropped.
  return engine::LocalClock::kUnixEpochTicks +
         std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count() *
             10'000;
}

DateTime DialogPleaseReview::FromTicks(std::int64_t ticks) {
  // The division truncates: 25,000 ticks past the epoch give 2 ms.
  return DateTime(
      std::chrono::milliseconds((ticks - engine::LocalClock::kUnixEpochTicks) / 10'000));
}

DateTime DialogPleaseReview::reviewDate() {
  PreferenceValueString stored = DatePreference();
  if (const std::optional<std::int64_t> ticks = ParseTicks(stored.value())) {
    return FromTicks(*ticks);
  }
  // Reached for a missing or unreadable date. Storing the new one matters: otherwise each call
  // would move the date 12 hours ahead again and the request would never fall due.
  const DateTime first = DeviceClock::UtcNow() + kLater;
  SetReviewDate(first);
  return first;
}

void DialogPleaseReview::SetReviewDate(DateTime date) {
  DatePreference().value(std::to_string(ToTicks(date)));
}

std::int32_t DialogPleaseReview::reviewCount() {
  return CountPreference().value();
}

bool DialogPleaseReview::CanDisp() {
  // On a first run reviewDate has just stored a date 12 hours ahead, so this returns false.
  if (!(reviewDate() < DeviceClock::UtcNow())) return false;
  if (AppServerData::instance().CheckHartEvent()) return false;
  const std::optional<std::string>& reviewVersion =
      TemporaryData::Instance().review_version_android;
  return Utility::CheckVersion(ClientDevice::Read().appVersion, reviewVersion.value_or(""));
}

void DialogPleaseReview::ShowTexts(std::int32_t count) {
  // The count holds Yes answers only, so a user who chose No or Later sees the first wording
  // again.
  const bool first = count < 1;
  if (engine::Object* label = object().FindChild("DialogReview/Window/Label")) {
    if (auto* text = label->GetComponent<engine::ui::Label>()) {
      text->SetFontSize(first ? 32 : 30);
      text->SetText(std::string(first ? kFirstText : kAgainText));
    }
  }
  for (const ButtonTexts& entry : kButtonTexts) {
    engine::Object* child = object().FindChild(std::string("DialogReview/") + entry.child);
    auto* sprite = child ? child->GetComponent<engine::ui::Sprite>() : nullptr;
    // The captions are images; fitting the size to the sprite replaces the 10 by 10 given in
    // Build.
    if (sprite) sprite->SetSpriteNamePixelPerfect(first ? entry.first : entry.again);
  }
}

engine::Task DialogPleaseReview::Open() {
  // The task starts once the object is active, so it belongs to the shown dialog.
  object().SetActive(true);
  return Run();
}

engine::Task DialogPleaseReview::Run() {
  // Both parts start hidden, so the confirmation cannot show beside the request.
  if (dialogReview) dialogReview->object().SetActive(false);
  if (dialogConfirm) dialogConfirm->object().SetActive(false);
  ShowTexts(reviewCount());
  // Cleared on each showing, or an earlier Yes would make a later No open the store page.
  reviewYes = false;
  engine::Ref<DialogAnime> review = dialogReview;
  if (review) {
    review->object().SetActive(true);
    review->Open(false);
  }
  {
    // Ends when the request has been hidden or its object is gone. If there was no request at all
    // it ends at once, and reviewYes is still false.
    engine::Until ready([review] { return !review || !review->object().activeSelf(); });
    co_await ready;
  }
  // Later and No finish here.
  if (!reviewYes) co_return;
  if (engine::Ref<Dialog> confirm = dialogConfirm) {
    // The store page opens only after this dialog's task has ended; without a confirmation dialog
    // it opens directly.
    engine::Task confirmed = confirm->OpenInternal("", false);
    co_await confirmed;
  }
  Utility::OpenURL(URLDefinition::REVIEW());
}

void DialogPleaseReview::CloseReview() {
  if (dialogReview) dialogReview->Close(nullptr, false);
}

void DialogPleaseReview::OnButtonYes() {
  // Set before the closing starts, because Run reads it as soon as the request is hidden.
  reviewYes = true;
  // From now on the count is at least 1, so the next request uses the repeated wording.
  CountPreference().value(reviewCount() + 1);
  SetReviewDate(DeviceClock::UtcNow() + kYear);
  Life::instance().Add(kThanksHearts);
  CloseReview();
}

void DialogPleaseReview::OnButtonAtode() {
  SetReviewDate(DeviceClock::UtcNow() + kLater);
  CloseReview();
}

void DialogPleaseReview::OnButtonNo() {
  // The count is left alone, unlike after a Yes.
  SetReviewDate(DeviceClock::UtcNow() + kYear);
  CloseReview();
}

void DialogPleaseReview::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogPleaseReview::Build(engine::Object& root) {
  using namespace uibuild;
  auto* dialog = root.AddComponent<DialogPleaseReview>();
  engine::Object* reviewObject = Child(root, "DialogReview");
  const ModalFrame frame = ModalFrame::Build(
      *reviewObject, {.depth = 110, .dimAlpha = 0.6f, .width = 580, .height = 820});
  engine::ui::Label* label = LabelChild(*frame.window, "Label", "", 32, 520, 470, 2, 0, 150);
  label->SetColor(kTextDark);
  label->spacingY = 6;
  engine::Object* buttons = Child(*frame.window, "Buttons", 0, -235);
  struct Row {
    const char* name;
    const char* body;
    void (DialogPleaseReview::*handler)();
  };
  const Row rows[] = {{"01-ButtonYes", "button_green", &DialogPleaseReview::OnButtonYes},
                      {"02-ButtonAtode", "button_blue", &DialogPleaseReview::OnButtonAtode},
                      {"03-ButtonNo", "button_gray", &DialogPleaseReview::OnButtonNo}};
  float y = 80;
  // The buttons go down in steps of 100, at 80, -20 and -120.
  for (const Row& row : rows) {
    engine::ui::Button* button =
        ButtonChild(*buttons, row.name, row.body, "", 420, 84, 3, 0, y,
                    [dialog, handler = row.handler] { (dialog->*handler)(); });
    // Has no image yet; ShowTexts picks one by the count at each showing.
    SpriteChild(button->object(), "Text", "screens", "", 10, 10, 5);
    y -= 100;
  }
  auto* anime = reviewObject->AddComponent<DialogAnime>();
  anime->bg = frame.bg;
  anime->window = frame.window;
  // The same opacity as the frame's dimAlpha.
  anime->bgAlpha = 0.6f;
  dialog->dialogReview = anime;
  engine::Object* confirm = CreateTemplate::AddChild(&root, Dialog::kTemplate, true);
  confirm->SetName("DialogConfirm");
  dialog->dialogConfirm = confirm->GetComponent<Dialog>();
  if (dialog->dialogConfirm && dialog->dialogConfirm->messageLabel)
    dialog->dialogConfirm->messageLabel->SetText(std::string(kConfirmText));
  // Hidden until Open activates it.
  root.SetActive(false);
}

}  // namespace daifugo
