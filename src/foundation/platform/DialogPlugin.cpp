/*
 * Links the platform's picture picker to one pending callback: a request stores it and opens the
 * picker, and the answering message, routed by method name, takes it out and runs it.
 */
#include "foundation/platform/DialogPlugin.h"

#include "engine/Application.h"
#include "engine/DataFolder.h"
#include "engine/Object.h"
#include "engine/sdk/ActivityClass.h"

namespace daifugo {

DialogPlugin* DialogPlugin::instance() {
  if (!instance_ && engine::Application::Current() != nullptr) {
    engine::Object* object = engine::Object::Create(std::string(kObjectName));
    object->KeepAcrossSceneLoads();
    instance_ = object->AddComponent<DialogPlugin>();
  }
  return instance_.get();
}

void DialogPlugin::ShowFileSelectDialog(FinishCallback onFinish) {
  // Stored before the picker opens, so the callback is in place whenever the answer comes.
  onFinish_ = std::move(onFinish);
  engine::sdk::ActivityClass::showFileSelectDialog(
      engine::DataFolder::PathOf(kPictureLabel).string());
}

void DialogPlugin::Finish(std::string_view filePath) {
  Answer(filePath, false);
}

void DialogPlugin::Cancel(std::string_view filePath) {
  Answer(filePath, true);
}

void DialogPlugin::Answer(std::string_view filePath, bool cancel) {
  if (!onFinish_) return;
  auto callback = std::move(onFinish_);
  // Cleared before the call, so a callback that opens the picker again keeps its new request, and
  // a repeated answer finds nothing to run.
  onFinish_ = nullptr;
  callback(std::string(filePath), cancel);
}

void DialogPlugin::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "Finish") Finish(argument);
  if (method == "Cancel") Cancel(argument);
}

}  // namespace daifugo
