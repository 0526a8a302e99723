#pragma once
// The movie adapter of the "applovin" network: the SDK's rewarded ad; a movie closed at any
// point counts as completed, and the next one is loaded at once.

#include "ads/AdPluginMovie.h"

namespace kestrel::ad {

class AdPluginMovieAppLovin : public AdPluginMovie {
 public:
  void SetParameter(const AdParameterList&) override {}
  void Ready() override;
  bool IsReady() override;
  void StartMovie() override;

 protected:
  void OnMessage(std::string_view method, std::string_view argument) override;
};

}  // namespace kestrel::ad
