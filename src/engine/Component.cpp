/*
 * Passes a component's calls on to the application's services: the world for enabling, the invoke
 * scheduler for delayed calls and the task scheduler for frame tasks. Calls that change or add
 * something use Application::Get, while those that cancel or ask use Application::Current and do
 * nothing, or answer false, when it is null.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/Application.h"
#include "engine/HandleTable.h"

namespace engine {

Component::~Component() {
  HandleTable::Instance().Invalidate(handle_);
}

const std::string& Component::name() const {
  return object_->name();
}

std::string Component::TypeName() const {
  int status = 0;
  // Component has virtual methods, so typeid of *this names the derived class, not Component.
  const char* raw = typeid(*this).name();
  // The demangled text is allocated with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                             std::free);
  std::string full = status == 0 && out ? std::string(out.get()) : std::string(raw);
  // Logs and singleton objects use the bare class name.
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Component::SetEnabled(bool on) {
  Application::Get().world().SetEnabled(*this, on);
}

bool Component::isActiveAndEnabled() const {
  // A destroyed or disabled component answers false before object_ is dereferenced.
  return !dead_ && enabled_ && object_->activeInHierarchy();
}

void Component::Invoke(std::string_view name, double delaySeconds, std::function<void()> call) {
  Application& app = Application::Get();
  // The due time is absolute: a delay of 2 at time 10 gives 12. The -1.0 takes the place of the
  // rate, which is positive for a repeating call.
  app.invokes().Add(*this, name, app.time() + delaySeconds, -1.0, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, double delaySeconds, double rateSeconds,
                                std::function<void()> call) {
  // Negated so that NaN is refused as well: NaN > 0.0 is false, but so is NaN <= 0.0.
  if (!(rateSeconds > 0.0)) throw std::invalid_argument("InvokeRepeating needs a positive rate");
  Application& app = Application::Get();
  app.invokes().Add(*this, name, app.time() + delaySeconds, rateSeconds, std::move(call));
}

void Component::CancelInvoke() {
  if (auto* app = Application::Current()) app->invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view name) {
  if (auto* app = Application::Current()) app->invokes().Cancel(*this, name);
}

bool Component::IsInvoking(std::string_view name) const {
  auto* app = Application::Current();
  return app && app->invokes().IsInvoking(*this, name);
}

bool Component::IsInvoking() const {
  auto* app = Application::Current();
  return app && app->invokes().IsInvoking(*this);
}

void Component::StopAllTasks() {
  if (auto* app = Application::Current()) app->tasks().StopOwnedBy(*this);
}

}  // namespace engine
