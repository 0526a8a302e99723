/*
 * Manages the user name field: fills it at start, has each submitted name checked, and uploads it
 * on request. Submitting runs CheckName, which on the options screen first asks whether a change
 * is allowed and then sends the word check. An accepted name is written back to the field, while a
 * refusal shows the server's text and restores the account's name. The checking_ flag keeps a
 * second check from starting while one is waiting.
 */
#include "screens/config/UserNameInput.h"

#include <algorithm>

#include "engine/Device.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "screens/config/ProfileDialogs.h"
#include "server/AppServerData.h"
#include "server/ConnectorExecStatus.h"
#include "server/ConnectorGetCanChangeStatus.h"
#include "social/ConnectorExexCheckWord.h"

namespace daifugo {
namespace {

// The first `count` characters of a UTF-8 text, never cutting one in two.
std::string CharPrefix(const std::string& text, std::size_t count) {
  // Counts every byte that isn't a UTF-8 continuation byte (10xxxxxx) and cuts just before the
  // lead byte that would exceed the count. With count 2, three 3-byte characters have leads at 0,
  // 3 and 6, so 6 bytes are kept.
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (lead && seen++ == count) return text.substr(0, i);
  }
  return text;
}

}  // namespace

std::string UserNameInput::DefaultNameOf(std::string_view model) {
  std::string name(model);
  // Spaces go before the cut, so they don't use up the eight characters: "Model X 12 Pro" becomes
  // "ModelX12".
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return CharPrefix(name, 8);
}

std::string UserNameInput::GenetrateDefaultUserName() {
  return DefaultNameOf(engine::Device::model());
}

void UserNameInput::Start() {
  if (uiInput == nullptr) return;
  const std::string& name = AppServerData::instance().userName();
  uiInput->SetValue(name.empty() ? GenetrateDefaultUserName() : name);
  uiInput->onSubmit += [this](const std::string&) { OnSubmit(); };
}

void UserNameInput::OnSubmit() {
  if (!checking_) CheckName();
}

bool UserNameInput::NeedSyncServer() const {
  // Without an account there is nobody to upload the name for.
  const AppServerData& account = AppServerData::instance();
  // A default name shown for an account with an empty name also differs, so it counts as a change
  // to upload.
  return uiInput != nullptr && account.initialized() && uiInput->value() != account.userName();
}

void UserNameInput::CancelChange() {
  if (uiInput != nullptr) uiInput->SetValue(AppServerData::instance().userName());
}

// The old name returns only when the message is confirmed, or at once if there is no message box
// to show it.
void UserNameInput::ShowRefusal(const std::string& text) {
  Dialog* dialog = ProfileDialogs::dialog();
  if (dialog == nullptr) {
    CancelChange();
    return;
  }
  engine::Ref<UserNameInput> self(this);
  dialog->Open(text, false, true).onButtonOk += [self] {
    if (self) self->CancelChange();
  };
}

engine::Task UserNameInput::CheckName() {
  if (uiInput == nullptr) co_return;
  AppServerData& account = AppServerData::instance();
  // A locked account never reaches the server: whatever was typed is replaced by the device's
  // default name.
  if (account.isLockName()) {
    uiInput->SetValue(GenetrateDefaultUserName());
    if (Dialog* dialog = ProfileDialogs::dialog()) dialog->Open(std::string(kLockName), false);
    co_return;
  }
  checking_ = true;
  DialogConnecting* overlay = ProfileDialogs::connecting();
  if (overlay != nullptr) overlay->Open();
  if (ProfileDialogs::onOptionsScreen()) {
    auto* allowed = object().AddComponent<ConnectorGetCanChangeStatus>();
    engine::Task ask = allowed->Connect(ConnectorGetCanChangeStatus::CheckType::Name);
    co_await ask;
    const bool ok = allowed->isResultOk();
    const std::string text = allowed->resultText().value_or(std::string());
    engine::Object::Destroy(allowed);
    // The overlay is waited for but left open here, so that it also covers the word check when the
    // change is allowed.
    if (overlay != nullptr) {
      engine::Task wait = overlay->Wait();
      co_await wait;
    }
    if (!ok) {
      if (overlay != nullptr) overlay->Close(nullptr, true);
      // Cleared on this early exit too; otherwise OnSubmit would ignore every later submission.
      checking_ = false;
      ShowRefusal(text);
      co_return;
    }
  }
  auto* check = object().AddComponent<ConnectorExexCheckWord>();
  engine::Task word = check->Connect(uiInput->value(), nullptr, true);
  co_await word;
  const bool ok = check->isResultOk();
  const std::string text = check->resultText().value_or(std::string());
  engine::Object::Destroy(check);
  if (overlay != nullptr) {
    engine::Task wait = overlay->Wait();
    co_await wait;
  }
  checking_ = false;
  if (ok) {
    if (overlay != nullptr) overlay->Close();
    // On success the result text is the name to use, which may differ from what was typed; on
    // refusal the same text is the message.
    uiInput->SetValue(text);
    co_return;
  }
  if (overlay != nullptr) overlay->Close(nullptr, true);
  ShowRefusal(text);
}

// Sends the field's current text without checking it, so CheckName should have finished before
// this is called.
engine::Task UserNameInput::ConnectUpdateName() {
  if (uiInput == nullptr) co_return;
  auto* upload = object().AddComponent<ConnectorExecStatus>();
  engine::Task send = upload->Connect(uiInput->value());
  co_await send;
  engine::Object::Destroy(upload);
}

}  // namespace daifugo
