/*
 * Gathers stateless helpers for scenes, object trees, report text, versions and links, plus one
 * shared drawing matrix. Scene and link calls pass straight on to the engine, while the tree walks
 * recurse over copied child lists. JSON encoding is mutually recursive: a map turns each value
 * into text, nested maps and lists come back through the same conversion, and the result is
 * stripped and quoted as one string. Version comparison parses both texts in full before it
 * compares any number.
 */
#include "foundation/Utility.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "engine/Device.h"
#include "engine/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/BoxCollider.h"
#include "foundation/Utf8.h"

namespace daifugo {
namespace {

// Deletes the characters instead of escaping them, so nested text loses its own quoting: {"b":"1"}
// becomes {b:1}.
std::string StripQuotesAndBackslashes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '"' && c != '\\') out.push_back(c);
  }
  return out;
}

void AppendHexUnit(std::string& out, char16_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
}

// A JSON string literal: the seven short escapes, everything else outside printable ASCII as
// \u and the UTF-16 code unit in lower-case hexadecimal.
void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char16_t unit : utf8::ToUtf16(text)) {
    switch (unit) {
      case u'"':
        out += "\\\"";
        break;
      case u'\\':
        out += "\\\\";
        break;
      case u'\b':
        out += "\\b";
        break;
      case u'\f':
        out += "\\f";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\r':
        out += "\\r";
        break;
      case u'\t':
        out += "\\t";
        break;
      default:
        if (unit >= 32 && unit <= 126) {
          out.push_back(static_cast<char>(unit));
        } else {
          AppendHexUnit(out, unit);
        }
    }
  }
  out.push_back('"');
}

std::string NumberText(std::int64_t number) {
  return std::to_string(number);
}

// to_chars writes the shortest text that reads back as the same double, with a point whatever the
// locale. That form fits well within 64 characters, so the error code is not tested. A float
// widened to double shows its extra digits: 0.1f gives 0.10000000149011612.
std::string NumberText(double number) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// Items are quoted first and the quotes stripped at the end, so the list "a", 1, true becomes
// [a,1,True]. An empty list gives [].
std::string ListText(const JsonList& list) {
  std::string out = "[";
  bool first = true;
  for (const JsonValue& item : list) {
    if (!first) out.push_back(',');
    first = false;
    AppendJsonString(out, Utility::ToJsonText(item));
  }
  out.push_back(']');
  return StripQuotesAndBackslashes(out);
}

// One decimal component of a version: digits only, within int range.
std::optional<int> ParseComponent(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "3b" is caught only by comparing the
  // end pointer. It also accepts a minus sign, hence the range test, and reports a number too
  // large for int through ec.
  if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

struct Version {
  int part[3];
};

std::optional<Version> ParseVersion(std::string_view text) {
  Version version{};
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = text.find('.');
    const std::string_view piece = text.substr(0, dot);
    const auto value = ParseComponent(piece);
    if (!value) return std::nullopt;
    version.part[i] = *value;
    if (dot == std::string_view::npos) {
      if (i < 2) return std::nullopt;
      break;
    }
    text.remove_prefix(dot + 1);
  }
  return version;
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

engine::Object* Utility::FindWithTag() {
  return engine::Object::FindWithTag(kControllerTag);
}

void Utility::LoadLevel(std::string_view sceneName) {
  engine::SceneManager::LoadScene(sceneName);
}

engine::AsyncOperation Utility::LoadLevelAsync(std::string_view sceneName) {
  return engine::SceneManager::LoadSceneAsync(sceneName);
}

std::string Utility::loadedLevelName() {
  return engine::SceneManager::activeSceneName();
}

void Utility::ActionAllChildren(engine::Object& object,
                                const std::function<void(engine::Object&)>& action) {
  // Runs before the child list is read, so children the action adds to this object are visited as
  // well. The copied list holds plain pointers: the action must leave siblings still to be visited
  // alive.
  action(object);
  // A copy: the action may re-parent or create children.
  const std::vector<engine::Object*> children = object.children();
  for (engine::Object* child : children) ActionAllChildren(*child, action);
}

void Utility::SetCollision(engine::Object& object, bool enabled, const engine::Object* ignore) {
  // Tested before any collider is touched, and returning here also skips everything below the
  // ignored object. A null `ignore` matches no object.
  if (&object == ignore) return;
  for (engine::ui::BoxCollider* collider : object.GetComponents<engine::ui::BoxCollider>()) {
    collider->SetEnabled(enabled);
  }
  const std::vector<engine::Object*> children = object.children();
  for (engine::Object* child : children) SetCollision(*child, enabled, ignore);
}

// Compares in three stages: letters without case, then length, then case. So "ab" precedes "Abc"
// by length, and "ab" precedes "Ab" only through the last stage.
bool Utility::NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char la = LowerAscii(a[i]);
    const char lb = LowerAscii(b[i]);
    // Compared as unsigned bytes, so non-ASCII UTF-8 sorts after ASCII even where char is signed.
    if (la != lb) return static_cast<unsigned char>(la) < static_cast<unsigned char>(lb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Same letters: lower case first, as a culture-aware comparison orders them.
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  // Equal names must answer false in both directions, or the sort would not have the strict
  // ordering it requires.
  return false;
}

// Entries are written in map order and duplicate keys are all kept. A number 5 under "n" becomes
// {"n":"5"}, and a nested map {"b": 1} under "a" becomes {"a":"{b:1}"}.
std::string Utility::JsonEncode(const JsonMap& map) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out.push_back(',');
    first = false;
    AppendJsonString(out, key);
    out.push_back(':');
    AppendJsonString(out, StripQuotesAndBackslashes(ToJsonText(value)));
  }
  out.push_back('}');
  return out;
}

std::string Utility::ToJsonText(const JsonValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
          return "null";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, JsonHashtable>) {
          // Thrown from inside the recursion, so an untyped map at any depth aborts the whole
          // encoding and no partial text is returned.
          throw std::invalid_argument("Hashtable not support");
        } else if constexpr (std::is_same_v<V, JsonMap>) {
          return JsonEncode(v);
        } else if constexpr (std::is_same_v<V, JsonList>) {
          return ListText(v);
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else {
          // Takes the two remaining alternatives, the 64-bit integer and the double, by overload.
          // A type added to the storage also lands here unless it gets its own branch.
          return NumberText(v);
        }
      },
      value.storage());
}

std::optional<JsonMap> Utility::ExceptionToJson(std::exception_ptr error,
                                                std::string_view stackTrace) {
  if (!error) return std::nullopt;
  std::string message = "unknown exception";
  try {
    // Rethrowing is the way to look inside an exception_ptr. Something thrown that is not a
    // std::exception reaches the empty handler and keeps the default message.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  return JsonMap{{"message", message}, {"stack_trace", std::string(stackTrace)}};
}

bool Utility::CheckVersion(std::string_view ver1, std::string_view ver2) {
  const auto first = ParseVersion(ver1);
  const auto second = ParseVersion(ver2);
  if (!first || !second) return false;
  // Components compare as numbers: 1.10.0 beats 1.9.5 because 10 > 9, though plain text order
  // would say otherwise.
  for (int i = 0; i < 3; ++i) {
    if (first->part[i] != second->part[i]) return first->part[i] > second->part[i];
  }
  return true;
}

std::string Utility::HankakuNumberToZenkaku(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or higher, so they never match a digit and
    // pass through whole. '7' becomes EF BC 97.
    if (c < '0' || c > '9') {
      out.push_back(c);
      continue;
    }
    // U+FF10 + d in UTF-8 is EF BC 90+d.
    out += "\xEF\xBC";
    out.push_back(static_cast<char>(0x90 + (c - '0')));
  }
  return out;
}

std::string Utility::MailUrl(std::string_view address, std::string_view subject,
                             std::string_view body) {
  // Only the address keeps its "@". In the subject and body "&" becomes %26, so their text cannot
  // start another field.
  return "mailto:" + utf8::PercentEncode(address, "@") +
         "?subject=" + utf8::PercentEncode(subject) + "&body=" + utf8::PercentEncode(body);
}

namespace {

engine::Affine2& TheGUIMatrix() {
  // Built on first call and shared by the setter and the getter, so an overlay may read it before
  // any size is set.
  static engine::Affine2 matrix{};
  return matrix;
}

}  // namespace

void Utility::SetGUIMatrix(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("gui size=" + std::to_string(width) + "x" + std::to_string(height));
  }
  // The cast comes before the division to keep fractions: a 720-pixel width over 480 gives 1.5.
  // Each axis scales on its own, from the screen size at the time of the call.
  TheGUIMatrix() = engine::Affine2::Scale(static_cast<float>(engine::Screen::width()) / width,
                                          static_cast<float>(engine::Screen::height()) / height);
}

const engine::Affine2& Utility::GUIMatrix() {
  return TheGUIMatrix();
}

void Utility::OpenURL(std::string_view url) {
  engine::Device::OpenURL(url);
}

void Utility::OpenMail(std::string_view address, std::string_view subject, std::string_view body) {
  OpenURL(MailUrl(address, subject, body));
}

}  // namespace daifugo
