// A block or unblock as the screens run it: the question hidden, the connecting overlay, the
// result in the scene's dialog, the icon cache told, and the callback only once the user
// closed the dialog.
#include <gtest/gtest.h>

#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/DataFolderScope.h"
#include "server/ServiceHooks.h"
#include "server/UiScene.h"
#include "social/BlockListManager.h"
#include "social/SocialService.h"

namespace daifugo {
namespace {

// Runs BlockListManager's Add and Remove through the real templates, the HTTP client and a game
// server process, with a headless scene supplying the frames. SetUp signs in two devices, so that
// one account can block the other, and then hooks the game server service to record icon changes.
// Each test starts a task, runs frames until the result dialog is up, presses OK and runs on until
// the task is done. Nothing moves between frames, so every wait has to go through RunUntil.
class BlockDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FoundationTemplates::EnsureRegistered();
    engine::Object* controller = engine::Object::Create("Controller");
    controller->SetTag("GameController");
    controller->AddComponent<TemplateCache>();
    // Carries the status connectors; each SignIn adds one more component to it.
    requests_ = engine::Object::Create("Requests");
    // The order matters: the second sign-in replaces the client state, so the tests act as device
    // a, and other_ keeps the id of device b's account.
    other_ = SignIn("device-dialog-b");
    SignIn("device-dialog-a");
    // Installed after both sign-ins, so icons_ holds only what the tests themselves cause.
    services::Services::Install(&server_hooks_);
    server_hooks_.onSetBlock = [this](const std::string& id, bool block) {
      icons_.push_back(id + (block ? " block" : " clear"));
    };
  }
  void TearDown() override { services::Services::UninstallAll(); }

  // Turns the client into the given device: resets its state, installs the social service, deletes
  // the block list of the account before, and runs frames until the status request is done. Only
  // then is the user id read.
  std::string SignIn(const std::string& device) {
    testing::ResetClientState(server_.base(), device);
    services::Services::Install(&social_);
    BlockListManager::instance()->Delete();
    auto* status = requests_->AddComponent<ConnectorGetStatus>();
    engine::Task task = status->Connect(nullptr, false);
    RunUntil([&] { return task.isDone(); });
    return AppServerData::instance().userId();
  }
  // Gives up after 3000 frames, which with a pause of 300 microseconds each is at least 0.9
  // seconds. A failed ASSERT leaves only this helper; the test that called it goes on.
  void RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) scene_.Frames(1);
    ASSERT_TRUE(done());
  }
  Dialog* dialog() { return TemplateCache::OfScene()->Get<Dialog>(); }
  DialogConnecting* connecting() { return TemplateCache::OfScene()->Get<DialogConnecting>(); }

  // The order of these members counts. The server needs serverFolder_ and the HTTP binding needs
  // the scene's app, so both come after what they use and are destroyed before it.
  testing::DataFolderScope folder_;
  testing::TempFolder serverFolder_;
  testing::GameServerProcess server_{serverFolder_.path(), testing::kRelaxedLimits};
  testing::UiScene scene_;
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  SocialService social_;
  testing::HookedGameServer server_hooks_;
  engine::Object* requests_ = nullptr;
  std::string other_;
  std::vector<std::string> icons_;
};

TEST_F(BlockDialogTest, TheCallbackWaitsForTheResultDialogToClose) {
  Dialog* question = dialog();
  question->Open("ブロックしますか？", true, true);
  scene_.Frames(2);
  std::vector<bool> results;
  engine::Task block = BlockListManager::instance()->Add(
      other_, ConnectorExecBlack::Reason::Name, "", [&](bool ok) { results.push_back(ok); },
      connecting(), question);
  // Waits for the state the user is left in: the result open and the overlay gone. The task is
  // still pending at this point.
  RunUntil([&] { return dialog()->isOpen() && !connecting()->object().activeSelf(); });
  EXPECT_EQ(dialog()->messageLabel->text(), BlockListManager::kBlockedText);
  EXPECT_TRUE(BlockListManager::instance()->IsBlacking(other_));
  EXPECT_EQ(icons_, std::vector<std::string>{other_ + " block"});
  // Ten further frames give a callback that came too early the time to show up.
  scene_.Frames(10);
  EXPECT_TRUE(results.empty());
  if (testing::UiScene::HasFont()) {
    EXPECT_TRUE(scene_.Snapshot("social_block_done.png"));
  }
  // Stands for the user's tap on OK, which lets the task finish and report its result.
  dialog()->OnButtonOk();
  RunUntil([&] { return block.isDone(); });
  EXPECT_EQ(results, std::vector<bool>{true});

  // results and icons_ are not emptied in between, so the checks below expect the entries of both
  // the block and the unblock.
  engine::Task unblock = BlockListManager::instance()->Remove(
      other_, [&](bool ok) { results.push_back(ok); }, connecting(), dialog());
  RunUntil([&] { return dialog()->isOpen() && !connecting()->object().activeSelf(); });
  EXPECT_EQ(dialog()->messageLabel->text(), BlockListManager::kUnblockedText);
  dialog()->OnButtonOk();
  RunUntil([&] { return unblock.isDone(); });
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(icons_, (std::vector<std::string>{other_ + " block", other_ + " clear"}));
  EXPECT_TRUE(BlockListManager::instance()->playerInfos.empty());
}

TEST_F(BlockDialogTest, ARefusalShowsTheServersTextAndLeavesTheIconAlone) {
  // Starts as true, so that false at the end proves the callback ran and reported the refusal.
  bool result = true;
  // The account tries to block itself, which the server refuses.
  const std::string self = AppServerData::instance().userId();
  engine::Task block = BlockListManager::instance()->Add(
      self, ConnectorExecBlack::Reason::Other, "", [&](bool ok) { result = ok; }, connecting(),
      dialog());
  RunUntil([&] { return dialog()->isOpen() && !connecting()->object().activeSelf(); });
  // The wording of a refusal is the server's own, so the test asks only for some text other than
  // the success message.
  EXPECT_NE(dialog()->messageLabel->text(), BlockListManager::kBlockedText);
  EXPECT_FALSE(dialog()->messageLabel->text().empty());
  dialog()->OnButtonOk();
  RunUntil([&] { return block.isDone(); });
  EXPECT_FALSE(result);
  EXPECT_TRUE(icons_.empty());
}

}  // namespace
}  // namespace daifugo
