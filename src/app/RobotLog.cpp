/*
 * Journals a robot run by comparing, at each pump, what is on screen with what was seen last, and
 * writing a line only when something changed. Observe handles the scene, the message box and the
 * error scene, and ObserveNotices the start-up notices; they and Round all go through Write, which
 * keeps each line in memory and appends it to the file if one is open.
 */
#include "app/RobotLog.h"

#include <iterator>

#include "app/StartUpNotices.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Label.h"
#include "foundation/FlatJson.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "server/ErrorController.h"
#include "wire/Sha256.h"

namespace daifugo::app {
namespace {

std::string ModeName(ErrorController::Mode mode) {
  switch (mode) {
    case ErrorController::Mode::TitleOrResume:
      return "TitleOrResume";
    case ErrorController::Mode::Title:
      return "Title";
    case ErrorController::Mode::ExitGameAndSupport:
      return "ExitGameAndSupport";
    case ErrorController::Mode::ExitGame:
      return "ExitGame";
    case ErrorController::Mode::Versionup:
      return "Versionup";
  }
  // Reached only by a value outside the named modes, which is then logged as its number.
  return std::to_string(static_cast<int>(mode));
}

// The text of the scene's message box while it is open; empty otherwise. The scene's template
// cache is only read, never made.
std::string OpenDialogText() {
  engine::Object* controller = engine::Object::FindWithTag("GameController");
  TemplateCache* cache = controller ? controller->GetComponent<TemplateCache>() : nullptr;
  if (!cache || !cache->Exists<Dialog>()) return {};
  Dialog* dialog = cache->Get<Dialog>();
  if (!dialog || !dialog->isOpen() || !dialog->messageLabel) return {};
  return dialog->messageLabel->text();
}

// Gives empty text when the path is empty, the child is not found or it has no label, so a notice
// without a title needs no special case.
std::string LabelText(engine::Object& window, std::string_view path) {
  engine::Object* child = path.empty() ? nullptr : window.FindChild(std::string(path));
  auto* label = child ? child->GetComponent<engine::ui::Label>() : nullptr;
  return label ? label->text() : std::string();
}

}  // namespace

RobotLog::RobotLog(const std::string& path) : path_(path) {
  // Appending keeps the lines of earlier runs in the same file; binary mode keeps '\n' a single
  // byte on every platform.
  if (!path_.empty()) out_.open(path_, std::ios::app | std::ios::binary);
}

void RobotLog::Write(const std::string& event, Members members) {
  members.insert(members.begin(), {"event", event});
  const std::string line = FlatJson::Write(members);
  // Stored before the file is touched, so lines() is complete even when there is no file or
  // writing fails.
  lines_.push_back(line);
  if (out_.is_open()) {
    out_ << line << '\n';
    out_.flush();
  }
}

void RobotLog::Round(int round, const std::string& replayBytes) {
  Write("round",
        {{"round", std::to_string(round)}, {"sha256", engine::net::wire::Sha256Hex(replayBytes)}});
}

void RobotLog::Watch(engine::Application& app) {
  // The pump captures this, so the log must outlive the app's use of it.
  app.AddPump("robot-log", [this] { Observe(); });
}

void RobotLog::Observe() {
  const std::string scene = engine::SceneManager::activeSceneName();
  if (scene != scene_) {
    scene_ = scene;
    // Forgets the old scene's message, so a box with the same text in the new scene is logged
    // again.
    dialog_.clear();
    if (!scene.empty()) Write("scene", {{"name", scene}});
  }
  const std::string text = OpenDialogText();
  if (text != dialog_) {
    // A closed box stores empty text without a line, so reopening it with the same message counts
    // as new.
    dialog_ = text;
    if (!text.empty()) Write("dialog", {{"text", text}});
  }
  ObserveNotices();
  const bool onError = scene == ErrorController::kSceneName;
  if (onError && !errorLogged_) {
    Write("error", {{"mode", ModeName(ErrorController::mode())},
                    {"message", ErrorController::errorMessage()}});
  }
  // Follows the error scene: one line per visit however many frames it lasts, and another after
  // the scene has been left and entered again.
  errorLogged_ = onError;
}

void RobotLog::ObserveNotices() {
  // Creates the empty entries on the first pass; later the size is unchanged and the remembered
  // texts stay.
  notices_.resize(std::size(kStartUpNotices));
  for (std::size_t i = 0; i < notices_.size(); ++i) {
    const StartUpNotice& notice = kStartUpNotices[i];
    engine::Object* window = engine::Object::Find(notice.window);
    engine::Object* text = window ? window->FindChild(std::string(notice.text)) : nullptr;
    if (!text || !text->activeInHierarchy()) {
      // Forgetting a hidden notice lets it be logged again when it reopens with the same text.
      notices_[i].clear();
      continue;
    }
    const std::string title = LabelText(*window, notice.title);
    const std::string body = LabelText(*window, notice.text);
    // The separator keeps title "ab" with body "c" apart from "a" with "bc". It also makes the
    // value non-empty, so an open notice with no text yet still differs from a cleared entry and
    // is logged.
    const std::string seen = title + '\0' + body;
    if (seen == notices_[i]) continue;
    notices_[i] = seen;
    Write("notice", {{"name", std::string(notice.window)}, {"title", title}, {"text", body}});
  }
}

}  // namespace daifugo::app
