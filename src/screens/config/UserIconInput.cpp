/*
 * Lets the user choose or reset their icon and holds the change until it is uploaded. A tap leads
 * through the optional confirmation to PickerPath, which checks for a lock and, on the options
 * screen, asks the server before opening the file picker. OnPicked and ResetIcon record the
 * pending change in iconBytes and wasResetIcon, which ConnectUpdateIcon later sends. At most one
 * of the two is set after either call. Callbacks that may run late hold a Ref, so they do nothing
 * once this component is gone.
 */
#include "screens/config/UserIconInput.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/TextureWidget.h"
#include "foundation/platform/DialogPlugin.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "screens/config/DialogConfirmIcon.h"
#include "screens/config/ProfileDialogs.h"
#include "server/AppServerData.h"
#include "server/ConnectorExecIcon.h"
#include "server/ConnectorGetCanChangeStatus.h"
#include "server/IconCache.h"

namespace daifugo {
namespace {

// Returns nothing for an empty path, a missing file or a directory. The error_code overload
// reports failures without throwing.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void UserIconInput::Start() {
  ShowIconWhenKnown();
}

engine::Task UserIconInput::ShowIconWhenKnown() {
  // The icon is looked up by user id, so this waits until the account data is ready.
  co_await engine::Until([] { return AppServerData::instance().initialized(); });
  ShowIcon();
}

void UserIconInput::ShowIcon() {
  IconCache* cache = IconCache::instance();
  if (icon == nullptr || cache == nullptr) return;
  // The picture may arrive after the widget is destroyed, so the callback keeps a Ref instead of
  // the raw pointer.
  engine::Ref<engine::ui::TextureWidget> target(icon);
  IconCache::Icon now =
      cache->GetIcon(AppServerData::instance().userId(), [target](IconCache::Icon picture) {
        if (target && picture) target->SetTexture(std::move(picture));
      });
  // Until the callback delivers a picture, the default icon stands in.
  icon->SetTexture(now ? now : cache->icon_default);
}

void UserIconInput::OnClick() {
  if (busy_) return;
  if (dialogConfirmIcon == nullptr) {
    PickerPath();
    return;
  }
  engine::Ref<UserIconInput> self(this);
  dialogConfirmIcon->Open(
      [self] {
        if (self) self->PickerPath();
      },
      [self] {
        if (self) self->ResetIcon();
      });
}

engine::Task UserIconInput::PickerPath() {
  if (AppServerData::instance().isLockIcon()) {
    if (Dialog* dialog = ProfileDialogs::dialog()) dialog->Open(std::string(kLockIcon), false);
    co_return;
  }
  // Makes OnClick ignore further taps while the server is being asked.
  busy_ = true;
  if (ProfileDialogs::onOptionsScreen()) {
    DialogConnecting* overlay = ProfileDialogs::connecting();
    if (overlay != nullptr) overlay->Open();
    auto* allowed = object().AddComponent<ConnectorGetCanChangeStatus>();
    engine::Task ask = allowed->Connect(ConnectorGetCanChangeStatus::CheckType::Icon);
    co_await ask;
    const bool ok = allowed->isResultOk();
    const std::string text = allowed->resultText().value_or(std::string());
    // The result and its text are copied out first, because the connector can't be used after
    // this.
    engine::Object::Destroy(allowed);
    if (overlay != nullptr) {
      engine::Task wait = overlay->Wait();
      co_await wait;
      overlay->Close(nullptr, true);
    }
    if (!ok) {
      busy_ = false;
      if (Dialog* dialog = ProfileDialogs::dialog()) dialog->Open(text, false, true);
      co_return;
    }
  }
  // Cleared before the picker opens, so busy() covers only the server check and not the time spent
  // choosing a file.
  busy_ = false;
  if (DialogPlugin* picker = DialogPlugin::instance()) {
    engine::Ref<UserIconInput> self(this);
    picker->ShowFileSelectDialog([self](const std::string& filePath, bool cancel) {
      if (self) self->OnPicked(filePath, cancel);
    });
  }
}

void UserIconInput::OnPicked(const std::string& filePath, bool cancel) {
  if (cancel) return;
  // An unreadable file counts as no choice: the icon and any pending change stay as they were.
  std::optional<std::vector<std::uint8_t>> bytes = ReadFile(filePath);
  if (!bytes) return;
  iconBytes = std::move(bytes);
  // The cache must get the new bytes before ShowIcon, which takes its picture from there.
  if (IconCache* cache = IconCache::instance())
    cache->UpdateCacheMine(
        std::string_view(reinterpret_cast<const char*>(iconBytes->data()), iconBytes->size()));
  ShowIcon();
  // A new picture replaces an earlier reset; left set, the flag would make ConnectUpdateIcon send
  // the removal instead.
  wasResetIcon = false;
}

void UserIconInput::ResetIcon() {
  if (IconCache* cache = IconCache::instance()) {
    cache->ResetCacheMine();
    if (icon != nullptr) icon->SetTexture(cache->icon_default);
  }
  iconBytes.reset();
  wasResetIcon = true;
}

void UserIconInput::CancelChange() {
  if (IconCache* cache = IconCache::instance()) cache->ResetCacheMine();
  iconBytes.reset();
  wasResetIcon = false;
}

engine::Task UserIconInput::ConnectUpdateIcon() {
  auto* upload = object().AddComponent<ConnectorExecIcon>();
  if (wasResetIcon) {
    engine::Task send = upload->ConnectReset();
    co_await send;
  } else if (iconBytes) {
    engine::Task send = upload->Connect(*iconBytes);
    co_await send;
    // After a failed upload the bytes are kept, so NeedSyncServer() stays true and the upload can
    // be tried again.
    if (upload->isResultOk()) iconBytes.reset();
  }
  engine::Object::Destroy(upload);
}

}  // namespace daifugo
