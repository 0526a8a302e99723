// The modal dialog and its shared open/close animation: chained callbacks, skip flags,
// reopening while opening or closing, and the frame task that waits for the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Task.h"
#include "engine/ui/Sprite.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/TemplateCache.h"

namespace daifugo::testing {
namespace {

// The dialog comes from the template cache and starts closed. Tests call the button handlers
// directly and note in journal which callbacks ran, in order. Three frames make 0.1 s: the opening
// fade takes six frames and the closing fade three.
class DialogTest : public UiFixture {
 protected:
  DialogTest() { dialog = controller->AddComponent<TemplateCache>()->Get<Dialog>(); }
  DialogAnime& anime() { return *dialog->anime(); }
  engine::ui::Widget& bg() { return *anime().bg; }
  std::string Message() { return dialog->messageLabel->text(); }
  // An empty reference counts as not shown, so a missing button does not crash the check.
  bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
  Dialog* dialog;
  std::vector<std::string> journal;
};

// isOpen turns true with the call, but opened() only when the background has finished fading, in
// the sixth frame. Code that needs the window on screen has to look at opened().
TEST_F(DialogTest, OpenFadesTheBackgroundInThenShowsTheWindow) {
  dialog->Open("質問です", true, false);
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_FALSE(anime().opened());
  EXPECT_EQ(bg().alpha(), 0);
  EXPECT_TRUE(Shown(dialog->buttonYes));
  EXPECT_TRUE(Shown(dialog->buttonNo));
  EXPECT_FALSE(Shown(dialog->buttonOk));
  Frames(5);
  EXPECT_FALSE(anime().opened());
  Frames(1);  // 0.2 s
  EXPECT_TRUE(anime().opened());
  EXPECT_FLOAT_EQ(bg().alpha(), anime().bgAlpha);
  EXPECT_FLOAT_EQ(anime().bgAlpha, 0.6f);
}

// An empty message means "leave the text alone", not "clear it". A false second argument swaps the
// Yes and No pair for the single OK button.
TEST_F(DialogTest, EmptyMessageKeepsTheEarlierTextWithOk) {
  dialog->Open("最初", true, true);
  dialog->Close(nullptr, true);
  dialog->Open("", false, false);
  EXPECT_EQ(Message(), "最初");
  EXPECT_TRUE(Shown(dialog->buttonOk));
  EXPECT_FALSE(Shown(dialog->buttonYes));
}

// Open adds to the callbacks of a dialog that is still open and does not replace them, so one
// press answers both questions. The fade and the text do start afresh, and the callbacks wait
// until the closing fade has ended.
TEST_F(DialogTest, ReopenKeepsEveryCallbackAndRunsThemInOrderAfterTheFade) {
  dialog->Open("一", true).onButtonYes += [&] { journal.push_back("first"); };
  Frames(2);
  dialog->Open("二", true).onButtonYes += [&] { journal.push_back("second"); };
  EXPECT_EQ(bg().alpha(), 0) << "the opening restarts from 0";
  EXPECT_EQ(Message(), "二");
  Frames(6);
  dialog->OnButtonYes();
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_FALSE(anime().opened()) << "the window hides at once";
  Frames(2);
  EXPECT_TRUE(journal.empty());
  Frames(1);  // 0.1 s after the press
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_EQ(bg().alpha(), 0);
}

// The callback already sees a closed dialog, which lets it open the next question. The flag serves
// one press only, so a caller must set it again for the next.
TEST_F(DialogTest, SkipFlagClosesWithinThePressAndIsClearedAfterwards) {
  dialog->Open("はい？", true).onButtonYes +=
      [&] { journal.push_back(dialog->isOpen() ? "open" : "closed"); };
  dialog->skipAnimeYes = true;
  Frames(6);
  dialog->OnButtonYes();
  EXPECT_EQ(journal, std::vector<std::string>{"closed"});
  EXPECT_FALSE(dialog->skipAnimeYes);
  EXPECT_FALSE(dialog->isOpen());
}

// Reopening inside a callback must not disturb the list being run: "after" still follows "reopen".
// The No callback of the first question is dropped with the press and does not carry over to the
// second.
TEST_F(DialogTest, ACallbackThatReopensChainsAQuestionAndTheOthersStillRun) {
  dialog->Open("一つ目", true);
  dialog->onButtonYes += [&] {
    journal.push_back("reopen");
    dialog->Open("二つ目", false).onButtonOk += [&] { journal.push_back("ok"); };
  };
  dialog->onButtonYes += [&] { journal.push_back("after"); };
  dialog->onButtonNo += [&] { journal.push_back("no"); };
  Frames(6);
  dialog->OnButtonYes();
  Frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"reopen", "after"}));
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_EQ(Message(), "二つ目");
  EXPECT_FALSE(anime().opened()) << "the new question opens with its animation";
  Frames(6);
  EXPECT_TRUE(anime().opened());
  dialog->OnButtonOk();
  Frames(3);
  EXPECT_EQ(journal.back(), "ok");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "no"), 0);
}

// A dialog that is not open ignores Close altogether, callback included, so a caller cannot rely
// on the callback to go on. The connecting overlay differs here and does run it.
TEST_F(DialogTest, CloseOnAClosedDialogDropsTheCallback) {
  bool ran = false;
  dialog->Close([&] { ran = true; }, false);
  dialog->Close([&] { ran = true; }, true);
  Frames(5);
  EXPECT_FALSE(ran);
  dialog->OnButtonOk();
  EXPECT_FALSE(dialog->isOpen());
}

// Opening one frame into the closing fade stops that fade along with the callbacks waiting on it,
// so "ok1" is lost for good.
TEST_F(DialogTest, AnimatedOpenDuringTheCloseFadeCancelsTheClose) {
  dialog->Open("一", false).onButtonOk += [&] { journal.push_back("ok1"); };
  Frames(6);
  dialog->OnButtonOk();
  Frames(1);
  dialog->Open("二", false);
  Frames(10);
  EXPECT_TRUE(journal.empty()) << "the old close callback never runs";
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_TRUE(anime().opened());
}

// Here the second Open starts no fade of its own that would take the place of the old one. The
// closing fade must be stopped explicitly, or it would hide the new dialog two frames later.
TEST_F(DialogTest, OpenWithoutAnimationDuringTheCloseFadeStaysOpen) {
  dialog->Open("一", false).onButtonOk += [&] { journal.push_back("ok1"); };
  Frames(6);
  dialog->OnButtonOk();
  Frames(1);
  dialog->Open("二", false, true);
  EXPECT_TRUE(anime().opened());
  Frames(10);
  EXPECT_TRUE(dialog->isOpen()) << "the stale fade must not close the new dialog";
  EXPECT_TRUE(anime().opened());
  EXPECT_FLOAT_EQ(bg().alpha(), anime().bgAlpha);
  EXPECT_TRUE(journal.empty());
}

// The close comes while the opening fade is at frame two of six. That fade has to be abandoned,
// since its last step would show the window again.
TEST_F(DialogTest, CloseDuringOpeningHidesAndRunsTheCallbackAfterTheFade) {
  dialog->Open("一", true);
  Frames(2);
  bool done = false;
  dialog->Close([&] { done = true; });
  Frames(10);
  EXPECT_TRUE(done);
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_FALSE(anime().opened()) << "the open fade's window show never runs";
}

TEST_F(DialogTest, OpenInternalEndsInTheFrameAfterTheCloseFade) {
  // A value of -1 means that the callback has not run yet, which the wait below relies on.
  int closedFrame = -1;
  dialog->Open("一", false, true);  // a first open; the task's own Open replaces it
  engine::Task task = dialog->OpenInternal("待つ", false, false);
  // Added after OpenInternal, because the Open inside the task replaces the earlier one and its
  // callbacks.
  dialog->onButtonOk += [&] { closedFrame = static_cast<int>(app->frameCount()); };
  Frames(6);
  EXPECT_TRUE(task.isRunning());
  dialog->OnButtonOk();
  FramesUntil([&] { return closedFrame > 0; });
  // The task checks earlier in the frame than the callbacks run, so it sees the closed dialog only
  // in the next frame.
  EXPECT_TRUE(task.isRunning()) << "the callback ran in the late phase of this frame";
  Frames(1);
  EXPECT_TRUE(task.isDone());
  EXPECT_FALSE(task.wasStopped());
}

// The task waits for the dialog to be closed, not for a particular answer. The Yes callback
// reopens it, so the task goes on waiting until the second question is answered with OK.
TEST_F(DialogTest, OpenInternalWaitsOnWhenTheCallbackReopens) {
  engine::Task task = dialog->OpenInternal("一", true, true);
  dialog->onButtonYes += [&] { dialog->Open("二", false, true); };
  dialog->OnButtonYes();
  Frames(10);
  EXPECT_TRUE(task.isRunning());
  dialog->OnButtonOk();
  Frames(5);
  EXPECT_TRUE(task.isDone());
}

// Goes through a driver press on the button's path in the object tree, so the wiring from button
// to handler is tested as well. The window must be fully open first, hence the seven frames.
TEST_F(DialogTest, ButtonsAnswerTaps) {
  dialog->Open("タップ", true).onButtonNo += [&] { journal.push_back("no"); };
  Frames(7);
  EXPECT_TRUE(driver->PressButton("UIRoot/Dialog/Window/ButtonNo"));
  Frames(4);
  EXPECT_EQ(journal, std::vector<std::string>{"no"});
}

}  // namespace
}  // namespace daifugo::testing
