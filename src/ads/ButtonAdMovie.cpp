/*
 * Runs a rewarded-movie button: once a second it shows or hides the button, and a tap starts a
 * chain that prepares the movies if needed, asks the user, plays one and judges the result.
 * startShowTime carries the start of play to that last step. The dialog and movie callbacks hold a
 * Ref to the component and test it, since it may be gone when they run.
 */
#include "ads/ButtonAdMovie.h"

#include "ads/AdManagerRv.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/TemplateCache.h"
#include "server/AppServerData.h"
#include "server/Life.h"
#include "server/ServerSwitch.h"
#include "server/TemporaryData.h"

namespace daifugo {

bool ButtonAdMovie::IsDispButton() {
  if (!AdManagerRv::enableMovie()) return false;
  if (AppServerData::instance().CheckHartEvent()) return false;
  std::int32_t cap = 0;
  // Without a cap from the server the number of hearts does not matter.
  if (!ServerSwitch::instance().TryGetMovieCap(&cap)) return true;
  // With a cap of 3, 7 hearts still show the button (7 - 5 = 2), while 8 hide it (8 - 5 = 3).
  return Life::instance().num - 5 < cap;
}

void ButtonAdMovie::Start() {
  UpdateButtonEnabled();
  InvokeRepeating("UpdateButtonEnabled", 1.0, 1.0, [this] { UpdateButtonEnabled(); });
}

void ButtonAdMovie::UpdateButtonEnabled() {
  if (engine::Object* root = buttonRoot.get()) root->SetActive(IsDispButton());
}

void ButtonAdMovie::OnClick() {
  AdManagerRv* ads = AdManagerRv::instance();
  if (ads == nullptr) return;
  // With movies switched off there is nothing to prepare, so the readiness test in AskToShow picks
  // the dialog.
  if (ads->initializedMovie || !AdManagerRv::enableMovie()) {
    AskToShow();
    return;
  }
  TemplateCache* cache = TemplateCache::OfScene();
  DialogConnecting* connecting = cache->Get<DialogConnecting>();
  connecting->Open();
  const engine::Ref<ButtonAdMovie> self(this);
  const engine::Ref<DialogConnecting> overlay(connecting);
  ads->InitMovie([self, overlay] {
    if (overlay) overlay->Close();
    if (self) self->AskToShow();
  });
}

void ButtonAdMovie::AskToShow() {
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  const engine::Ref<ButtonAdMovie> self(this);
  AdManagerRv* ads = AdManagerRv::instance();
  if (ads != nullptr && ads->IsReadyMovie()) {
    // The dialog comes from the scene's cache, so handlers left from an earlier use would run
    // again on this tap.
    dialog->onButtonYes.Clear();
    dialog->onButtonNo.Clear();
    dialog->Open(kAsk, true).onButtonYes += [self] {
      if (self) self->Show();
    };
    return;
  }
  dialog->onButtonOk.Clear();
  dialog->Open(kNoAd, false).onButtonOk += [self] {
    if (self && self->onResult) self->onResult(false);
  };
}

void ButtonAdMovie::Show() {
  // Taken before the movie is requested, so any delay before it starts counts as watched time.
  startShowTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  const engine::Ref<ButtonAdMovie> self(this);
  AdManagerRv::instance()->ShowMovie([self](bool completed) {
    if (self) self->OnMovieResult(completed);
  });
}

void ButtonAdMovie::OnMovieResult(bool completed) {
  const std::int32_t fraud = TemporaryData::Instance().ad_movie_check_fraud;
  const double watched = engine::Time::realtimeSinceStartup() - startShowTime;
  // With a limit of 15, a movie reported complete after 12 seconds earns no heart; zero or less
  // turns the time test off.
  const bool counted = completed && (fraud <= 0 || watched >= fraud);
  if (counted) Reword();
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  dialog->onButtonOk.Clear();
  dialog->Open(counted ? kGot : kNotCompleted, false, true);
  UpdateButtonEnabled();
  if (onResult) onResult(completed);
}

void ButtonAdMovie::Reword() {
  Life::instance().Add(1);
}

}  // namespace daifugo
