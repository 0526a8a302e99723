/*
 * Builds the invitation dialog in code, fills it for one invitation and gives back one answer.
 * Build is the template's builder: it wires the three buttons and leaves the object inactive. Open
 * stores the callback, writes the texts and starts the opening animation. A button press goes
 * through Answer, which accepts the first press, plays the closing animation, hides the object and
 * then hands over the result.
 */
#include "screens/push/DialogPushNotification.h"

#include <chrono>
#include <cstdio>

#include "engine/Templates.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "foundation/ui/AdjustUIRoot.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

// The age in its largest whole unit, or empty below one second.
std::string AgeText(std::chrono::milliseconds age) {
  using namespace std::chrono;
  // Ordered from the largest unit down, so the first that fits wins. 90 minutes is 5,400,000 ms:
  // less than a day, at least an hour, so the result is 1時間 and the remaining half hour is
  // dropped.
  const struct {
    long long unit;
    const char* name;
  } units[] = {{duration_cast<milliseconds>(days(1)).count(), "日"},
               {duration_cast<milliseconds>(hours(1)).count(), "時間"},
               {duration_cast<milliseconds>(minutes(1)).count(), "分"},
               {duration_cast<milliseconds>(seconds(1)).count(), "秒"}};
  for (const auto& u : units) {
    if (age.count() >= u.unit) return std::to_string(age.count() / u.unit) + u.name;
  }
  return {};
}

}  // namespace

std::string DialogPushNotification::TimeText(PushRecieveData::DateTime sendDate,
                                             PushRecieveData::DateTime now) {
  using namespace std::chrono;
  // Splits the time into its calendar day and the time within it. No time zone is applied, so
  // sendDate and now must both be on the same clock.
  const auto day = floor<days>(sendDate);
  const year_month_day date(day);
  const hh_mm_ss clock(duration_cast<minutes>(sendDate - day));
  char stamp[32];
  // Month and day are unpadded, hours and minutes take two digits: 7 March at 09:05 becomes "3/7
  // 09:05".
  std::snprintf(stamp, sizeof stamp, "%u/%u %02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()));
  std::string text = TextFormat::Fill(kTimeFormat, {stamp});
  // A send time equal to or ahead of now gets no age, and neither does one less than a second old.
  if (sendDate < now) {
    if (const std::string age = AgeText(now - sendDate); !age.empty())
      text += TextFormat::Fill(kAgeFormat, {age});
  }
  return text;
}

std::string DialogPushNotification::MessageText(const PushRecieveData& data,
                                                const std::string& friendName) {
  // The password alone chooses the wording; the friend's name appears only when there is none. The
  // note about Later follows in both cases.
  const std::string body = data.hasPassword() ? TextFormat::Fill(kMessagePassword, {data.password})
                                              : TextFormat::Fill(kMessageFriend, {friendName});
  return body + kMessageLater;
}

float DialogPushNotification::BodyScale(int screenWidth, int screenHeight) {
  // Working with the short and long sides makes the result the same in portrait and landscape. The
  // factor is the screen's aspect relative to 640 × 1136: for 1125 × 2436, if it counts as tall,
  // 1,278,000 / 1,559,040 is about 0.82.
  if (!AdjustUIRoot::IsIPhoneXAspect(screenWidth, screenHeight)) return 1.0f;
  const float shortSide = static_cast<float>(std::min(screenWidth, screenHeight));
  const float longSide = static_cast<float>(std::max(screenWidth, screenHeight));
  return (shortSide * 1136) / (longSide * 640);
}

void DialogPushNotification::Open(const PushRecieveData& data, const std::string& friendName,
                                  const std::string& friendId, PushRecieveData::DateTime now,
                                  Callback callback) {
  // The same dialog can be opened again, so the answer lock from the last showing is released
  // here; otherwise its buttons would do nothing. A callback still waiting from an earlier Open is
  // replaced without being called.
  callback_ = std::move(callback);
  answering_ = false;
  if (engine::Object* body = dialogBody.get()) {
    const float scale = BodyScale(engine::Screen::width(), engine::Screen::height());
    body->SetLocalScale({scale, scale, 1});
  }
  if (PlayerView* card = playerView.get()) card->SetPlayer(data.playerId, friendName, friendId);
  if (engine::ui::Label* l = timeLabel.get()) l->SetText(TimeText(data.sendDate, now));
  if (engine::ui::Label* l = headingLabel.get())
    l->SetText(TextFormat::Fill(kHeadingFormat, {data.text}));
  if (engine::ui::Label* l = messageLabel.get()) l->SetText(MessageText(data, friendName));
  // Build left the object inactive, and isOpen reads this same flag.
  object().SetActive(true);
  if (DialogAnime* a = anime.get()) a->Open(false);
}

bool DialogPushNotification::isOpen() const {
  return object().activeSelf();
}

void DialogPushNotification::Answer(Result result) {
  // The object stays active while the closing animation runs, so isOpen alone would let a second
  // press through; answering_ blocks it.
  if (answering_ || !isOpen()) return;
  answering_ = true;
  // The animation may end after the dialog has been destroyed. The closure therefore holds a Ref,
  // and in that case ends without calling back.
  const engine::Ref<DialogPushNotification> self(this);
  auto finish = [self, result] {
    DialogPushNotification* dialog = self.get();
    if (dialog == nullptr) return;
    dialog->object().SetActive(false);
    // Moved out and cleared before the call, so the callback runs at most once, and a callback
    // that opens this dialog again does not have its new callback wiped.
    Callback callback = std::move(dialog->callback_);
    dialog->callback_ = nullptr;
    if (callback) callback(result);
  };
  if (DialogAnime* a = anime.get()) {
    a->Close(finish, false);
  } else {
    // Without an animation the dialog closes at once, and the callback runs inside the button
    // press.
    finish();
  }
}

void DialogPushNotification::RegisterTemplate() {
  // Can be called before every use: a template that is already registered is left as it is.
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogPushNotification::Build(engine::Object& root) {
  using namespace uibuild;
  constexpr int kWidth = 600;
  constexpr int kHeight = 820;
  const ModalFrame frame = ModalFrame::Build(
      root, {.depth = kDepth, .dimAlpha = 0.6f, .width = kWidth, .height = kHeight});
  auto* dialog = root.AddComponent<DialogPushNotification>();
  auto* anime = root.AddComponent<DialogAnime>();
  engine::Object& window = *frame.window;
  engine::ui::Sprite* base =
      SpriteChild(window, "Base", "ui", "white", kWidth - 36, kHeight - 36, 2);
  base->SetColor(engine::Color{0.12f, 0.14f, 0.22f, 0.96f});
  LabelChild(window, "Title", "友達対戦の招待", 34, 520, 50, 3, 0, 350);
  engine::Object* card = Child(window, "Player", 0, 230);
  PlayerView::Build(*card);
  // The card's own plate and texts go over the dialog's dark base.
  Utility::ActionAllChildren(*card, [](engine::Object& o) {
    // Adding 3 to each depth, rather than setting one value, keeps the card's own parts in their
    // order among themselves.
    if (auto* widget = o.GetComponent<engine::ui::Widget>()) widget->SetDepth(widget->depth() + 3);
  });
  dialog->playerView = card->GetComponent<PlayerView>();
  dialog->timeLabel = LabelChild(window, "Time", "", 24, 540, 36, 3, 0, 140);
  dialog->headingLabel = LabelChild(window, "Heading", "", 30, 540, 90, 3, 0, 75);
  engine::ui::Label* message = LabelChild(window, "Message", "", 26, 540, 260, 3, 0, -90);
  message->spacingY = 6;
  dialog->messageLabel = message;
  // The button handlers hold a Ref instead of a bare pointer, so a press after the dialog is gone
  // does nothing.
  const engine::Ref<DialogPushNotification> self(dialog);
  ButtonChild(window, "ButtonYes", "button_green", "はい", 170, 84, 4, -190, -330, [self] {
    if (self) self->OnButtonYes();
  });
  ButtonChild(window, "ButtonNo", "button_red", "いいえ", 170, 84, 4, 0, -330, [self] {
    if (self) self->OnButtonNo();
  });
  // The back key component sits on Later, the answer after which the manager keeps the invitation
  // pending; No would clear it.
  ButtonChild(window, "ButtonLater", "button_blue", "あとで", 170, 84, 4, 190, -330,
              [self] {
                if (self) self->OnButtonLater();
              })
      ->object()
      .AddComponent<BackkeyBinding>();
  dialog->dialogBody = &window;
  dialog->anime = anime;
  anime->bg = frame.bg;
  anime->window = &window;
  root.SetActive(false);
}

}  // namespace daifugo
