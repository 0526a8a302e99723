// The static helpers every screen uses: the scene controller, scene loading, the flat JSON
// text of the game and bug reports, mail and link opening, version comparison, full-width
// digits and collider switching.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"
#include "engine/render/Affine2.h"
#include "foundation/JsonValue.h"

namespace daifugo {

class Utility {
 public:
  Utility() = delete;

  // The tag every scene's controller carries.
  static constexpr std::string_view kControllerTag = "GameController";

  // The scene's controller object, or none.
  static engine::Object* FindWithTag();
  // Its T component; none when there is no controller or it has no T.
  template <class T>
  static T* FindWithTag() {
    engine::Object* controller = FindWithTag();
    return controller ? controller->GetComponent<T>() : nullptr;
  }

  // Loads the scene without a transition, replacing the current one.
  static void LoadLevel(std::string_view sceneName);
  // Starts loading the scene in the background; the operation is done once it is loaded.
  static engine::AsyncOperation LoadLevelAsync(std::string_view sceneName);
  // The name of the active scene.
  static std::string loadedLevelName();

  // Runs the action on the object and every object below it: depth first, parents before
  // children, children in order.
  static void ActionAllChildren(engine::Object& object,
                                const std::function<void(engine::Object&)>& action);
  // Switches every collider in the subtree (the object included) on or off, leaving the
  // subtree of `ignore` as it is.
  static void SetCollision(engine::Object& object, bool enabled,
                           const engine::Object* ignore = nullptr);
  // The active T components under the parent (the parent included), sorted by their objects'
  // names: letters compared without case first, so "b" comes before "C"; equal names keep
  // their order.
  template <class T>
  static std::vector<T*> GetComponentsInChildrenSorted(const engine::Object& parent) {
    std::vector<T*> found = parent.GetComponentsInChildren<T>();
    std::stable_sort(found.begin(), found.end(), [](const T* a, const T* b) {
      return NameLess(a->object().name(), b->object().name());
    });
    return found;
  }
  // The name order of GetComponentsInChildrenSorted.
  static bool NameLess(std::string_view a, std::string_view b);

  // The flat JSON object of a map: every value becomes a JSON string whose own double quotes
  // and backslashes are deleted first; keys are kept and escaped. No whitespace.
  static std::string JsonEncode(const JsonMap& map);
  // One value as text for JsonEncode. Throws std::invalid_argument("Hashtable not support")
  // for the untyped map.
  static std::string ToJsonText(const JsonValue& value);
  // {"message", "stack_trace"} of an error, none for none.
  static std::optional<JsonMap> ExceptionToJson(std::exception_ptr error,
                                                std::string_view stackTrace = {});

  // True when `ver1` is the higher version or both are equal; the first of major, minor and
  // patch that differs decides, parts after the third are ignored. A text that is not three
  // dot-separated decimal integers answers false.
  static bool CheckVersion(std::string_view ver1, std::string_view ver2);

  // Every ASCII digit replaced by the full-width digit of the same value (U+FF10..U+FF19).
  static std::string HankakuNumberToZenkaku(std::string_view text);

  // "mailto:{0}?subject={1}&body={2}" with the three parts percent-encoded as UTF-8, so the
  // mail app decodes them back unchanged (an empty address leaves the recipient open).
  static std::string MailUrl(std::string_view address, std::string_view subject,
                             std::string_view body);
  // Opens the link in the system browser; the engine hands over web and mail links only
  // and logs a refused one.
  static void OpenURL(std::string_view url);
  // Scales the development overlays' immediate drawing so that a design of width × height
  // fills the screen (they use 480 × 720); a size that is not positive is refused
  // (std::invalid_argument).
  static void SetGUIMatrix(int width, int height);
  // The drawing matrix the overlays apply (the identity until set).
  static const engine::Affine2& GUIMatrix();
  // Opens the mail app with MailUrl of the three parts.
  static void OpenMail(std::string_view address, std::string_view subject, std::string_view body);
};

}  // namespace daifugo
