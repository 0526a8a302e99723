/*
 * Reads the options that describe the simulated device and passes them on. The picture and
 * notification options act as soon as they are parsed, while the data folder and ad settings wait
 * in a static store until Configure applies them.
 */
#include "app/DeviceCommandLine.h"

#include "ads/AdSettings.h"
#include "cli/OneOf.h"
#include "engine/DataFolder.h"
#include "engine/sdk/ActivityClass.h"

namespace daifugo::app {
namespace {

struct Read {
  std::string dataDir;
  std::string adServer;
  std::string adSdkConfig;
};

// Static because CLI11 keeps references to these strings and writes to them during parsing, after
// AddOptions has returned.
Read& Store() {
  static Read read;
  return read;
}

}  // namespace

void DeviceCommandLine::AddOptions(CLI::App& app) {
  constexpr const char* kGroup = "Device";
  Read& r = Store();
  // Forgets what an earlier command line in the same process left behind.
  r = Read{};
  app.add_option("--data-dir", r.dataDir,
                 "keep preferences and records in DIR (also DAIFUGO_DATA_DIR)")
      ->group(kGroup);
  app.add_option_function<std::string>(
         "--pick-picture",
         [](const std::string& file) { engine::sdk::ActivityClass::SetPickedPicture(file); },
         "the picture the icon picker hands over when asked")
      ->group(kGroup);
  app.add_option_function<std::string>(
         "--os-notifications",
         [](const std::string& value) {
           // The check below admits only "on" and "off", so anything but "on" means off.
           engine::sdk::ActivityClass::SetNotificationsEnabled(value == "on");
         },
         "whether the system allows the app's notifications (on)")
      ->check(cli::OneOf({"on", "off"}))
      ->group(kGroup);
  app.add_option("--ad-server", r.adServer,
                 "the ad server (also AD_SERVER_URL; default http://127.0.0.1:8081)")
      ->group(kGroup);
  app.add_option("--ad-sdk-config", r.adSdkConfig, "scripted outcomes of the stand-in ad SDKs")
      ->group(kGroup);
}

std::string DeviceCommandLine::Configure() {
  const Read& r = Store();
  // Without --data-dir the folder's own default stays in force.
  if (!r.dataDir.empty()) engine::DataFolder::SetPath(r.dataDir);
  std::string error;
  if (!kestrel::ad::AdSettings::Configure(r.adServer, r.adSdkConfig, &error)) return error;
  return {};
}

}  // namespace daifugo::app
