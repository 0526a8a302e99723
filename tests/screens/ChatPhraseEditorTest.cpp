// The phrase editor of the options screen against daifugo-gameserver on loopback: a row
// submitted is checked at once, a close checks every edited row and stays open when one was
// refused, and a reset brings back the server's phrases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/ui/InputField.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/SaveManager.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "screens/chat/ChatMessageConfig.h"
#include "screens/chat/WindowChatConfig.h"
#include "screens/config/ConfigController.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/GameServerService.h"
#include "server/IconCache.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/ChatMessages.h"
#include "social/SocialService.h"

namespace daifugo {
namespace {

// Starts a game server of its own for each test, signs in as a fresh device and opens the phrase
// editor, so both tests begin with the server's phrases and no edits.
class ChatPhraseEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The word list must be complete before the server starts with its path. The unnamed stream
    // closes at the end of its statement, which flushes the file in time.
    const auto list = folder_.path() / "words.txt";
    std::ofstream(list) << "badword\n";
    server_ = std::make_unique<testing::GameServerProcess>(
        folder_.path(),
        std::string(testing::kRelaxedLimits) + "word_list = " + list.string() + "\n");
    FoundationTemplates::EnsureRegistered();
    IconCache::RegisterTemplate();
    engine::SceneManager::Register(std::string(ConfigController::kSceneName),
                                   ConfigController::BuildScene);
    Config::instance() = Config();
    // The client gets a folder of its own below the server's, so the two don't mix their files.
    const std::filesystem::path data = folder_.path() / "device";
    std::filesystem::create_directories(data);
    // The path is set before the reload, so that the preferences come from the new folder.
    engine::DataFolder::SetPath(data);
    engine::Preferences::Reload();
    testing::ResetClientState(server_->base(), "device-phrases");
    services::Services::Install(&screens_);
    services::Services::Install(&gameServer_);
    services::Services::Install(&social_);
    // The status answer brings the phrases, so it has to arrive before the options scene and the
    // editor are built.
    auto* status = requests_->AddComponent<ConnectorGetStatus>();
    const engine::Task task = status->Connect(nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return task.isDone(); }));
    // The tests edit rows 0 to 2. A failed assertion in SetUp also keeps the test body from
    // running.
    ASSERT_GE(ChatMessages::instance().messages.size(), 3u);
    // A copy, taken before any edit, for comparison after the reset.
    server_phrases_ = ChatMessages::instance().messagesServer;
    engine::SceneManager::LoadScene(std::string(ConfigController::kSceneName));
    ASSERT_TRUE(RunUntil([] {
      engine::Object* o = engine::Object::Find("ConfigController");
      return o && o->GetComponent<ConfigController>()->initialized();
    }));
    engine::Object::Find("ConfigController")->GetComponent<ConfigController>()->OnButtonChat();
    scene_.Frames(5);
    editor_ = WindowChatConfig::Open();
    ASSERT_NE(editor_, nullptr);
  }
  void TearDown() override {
    services::Services::UninstallAll();
    Config::instance() = Config();
  }

  // Runs frames until the condition holds, 3000 at most, and none if it holds already. The
  // condition is evaluated again for the result, so it must not have side effects.
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) scene_.Frames(1);
    return done();
  }
  Dialog* dialog() { return TemplateCache::OfScene()->Get<Dialog>(); }
  // Row i shows phrase i of the palette; at() throws for an index beyond the rows.
  ChatMessageConfig& Row(std::size_t i) { return *editor_->messages.at(i); }
  // Refers to the live list, so a waiting condition sees an accepted phrase as soon as it is
  // stored.
  std::vector<std::string>& palette() { return ChatMessages::instance().messages; }
  // Types into a row as the user would: the text replaces the row's.
  void Type(std::size_t row, const std::string& text) { Row(row).messageInput->SetValue(text); }

  // The folder is declared before the server and so outlives it: the server has stopped by the
  // time its files go.
  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
  testing::UiScene scene_;
  // Built from the app of scene_, so it has to stay below it.
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  engine::Object* requests_ = engine::Object::Create("Requests");
  services::AbsentScreens screens_;
  GameServerService gameServer_;
  SocialService social_;
  WindowChatConfig* editor_ = nullptr;
  std::vector<std::string> server_phrases_;
};

TEST_F(ChatPhraseEditorTest, AClosingCheckKeepsTheAcceptedRowAndRestoresTheRefusedOne) {
  ASSERT_EQ(editor_->messages.size(), palette().size());
  EXPECT_EQ(Row(0).text(), palette()[0]);
  EXPECT_TRUE(editor_->changeMessages.empty());  // filling the rows is no edit
  EXPECT_TRUE(scene_.Snapshot("chat_phrase_editor.png"));

  // Copied, because the expected text must not follow later changes to the palette.
  const std::string stored = palette()[1];
  Type(0, "  ごきげんよう\n");
  Type(1, "badword です");
  // Editing row 0 a second time must not list it twice: three edits leave two entries.
  Type(0, "  ごきげんよう  ");
  ASSERT_EQ(editor_->changeMessages.size(), 2u);  // each edited row once
  editor_->OnButtonClose();
  // Waits for both conditions, since the dialog should be judged after the check of the edited
  // rows is over.
  ASSERT_TRUE(RunUntil([&] { return !editor_->checking() && dialog()->isOpen(); }));
  EXPECT_EQ(dialog()->messageLabel->text(), "使用できない言葉が含まれています。");
  // The accepted row is trimmed and already in the palette while the dialog about the refused one
  // is still open.
  EXPECT_EQ(Row(0).text(), "ごきげんよう");
  EXPECT_EQ(palette()[0], "ごきげんよう");
  // Accepted in memory but not yet written: a close with a refused row saves nothing up to this
  // point.
  EXPECT_FALSE(SaveManager::Exists(ChatMessages::LABEL));
  EXPECT_TRUE(scene_.Snapshot("chat_phrase_editor_refused.png"));
  dialog()->OnButtonOk();
  ASSERT_TRUE(RunUntil([&] { return !dialog()->isOpen(); }));
  scene_.Frames(5);
  // The refused text gives way to the stored phrase once the dialog is confirmed, and the window
  // stays open for another try.
  EXPECT_EQ(Row(1).text(), stored);
  EXPECT_TRUE(editor_->object().activeSelf());
  EXPECT_TRUE(editor_->changeMessages.empty());

  // Nothing edited: the close only hides the window.
  editor_->OnButtonClose();
  // No frame is needed: without edits there is nothing to ask the server.
  EXPECT_FALSE(editor_->object().activeSelf());
}

TEST_F(ChatPhraseEditorTest, ASubmittedRowIsCheckedAtOnceAndAResetBringsBackTheServersPhrases) {
  Type(2, " やあ ");
  // Submitting checks this row without closing the window.
  Row(2).messageInput->Submit();
  ASSERT_TRUE(RunUntil([&] { return palette()[2] == "やあ"; }));
  EXPECT_EQ(Row(2).text(), "やあ");
  EXPECT_TRUE(editor_->changeMessages.empty());
  // Unlike the close with a refused row, a submitted row that is accepted is saved at once.
  EXPECT_TRUE(SaveManager::Exists(ChatMessages::LABEL));

  Type(1, "badword");
  Row(1).messageInput->Submit();
  ASSERT_TRUE(RunUntil([&] { return dialog()->isOpen(); }));
  dialog()->OnButtonOk();
  // The row falls back to the palette's phrase, which the refused text did not reach.
  ASSERT_TRUE(RunUntil([&] { return Row(1).text() == palette()[1]; }));

  editor_->OnButtonReset();
  scene_.Frames(20);
  ASSERT_TRUE(dialog()->isOpen());
  EXPECT_EQ(dialog()->messageLabel->text(), WindowChatConfig::kResetQuestion);
  dialog()->OnButtonYes();
  // The question and the closing notice use the same dialog, so being open is not enough; the text
  // tells which one is showing.
  ASSERT_TRUE(RunUntil([&] {
    return dialog()->isOpen() && dialog()->messageLabel->text() == WindowChatConfig::kResetDone;
  }));
  // The phrase accepted earlier in row 2 is gone as well, from the palette and from the row on
  // screen.
  EXPECT_EQ(palette(), server_phrases_);
  EXPECT_EQ(Row(2).text(), server_phrases_[2]);
}

}  // namespace
}  // namespace daifugo
