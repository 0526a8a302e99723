/*
 * Exercises the typed preference handles against the real store in a temporary folder. A handle
 * writes its value into the store in memory, and auto-save or an explicit Save puts it on disk.
 * Reloading the store drops what was not flushed, which is how the tests tell the two states
 * apart. Other tests look at the raw stored form, and at what a handle returns when the stored
 * value is missing, damaged or of another kind. The last test drives the same flush through a
 * pause of the application.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "TempDataFolder.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/storage/PreferenceValueDate.h"
#include "foundation/storage/PreferenceValueFloat.h"
#include "foundation/storage/PreferenceValueInt.h"
#include "foundation/storage/PreferenceValueString.h"

namespace daifugo {
namespace {

using namespace std::chrono;
using testing::LogCapture;
using testing::TempDataFolder;

class PreferenceValueTest : public ::testing::Test {
 protected:
  // Forgets whatever was not flushed, as a crash or a restart would.
  static void Restart() { engine::Preferences::Reload(); }

  TempDataFolder folder;
  LogCapture log;
};

// A registry default read back through a handle of the registered kind, as text.
std::string ReadAsText(const PreferenceKeys::Entry& e) {
  // std::stoi and std::stof need a std::string, so the registry's text is turned into one first.
  const std::string key(e.key);
  const std::string def(e.defaultValue);
  switch (e.kind) {
    case PreferenceKeys::Kind::Bool:
      return PreferenceValueBool(key, def == "true", e.autoSave).value() ? "true" : "false";
    case PreferenceKeys::Kind::Int:
      return std::to_string(PreferenceValueInt(key, std::stoi(def), e.autoSave).value());
    case PreferenceKeys::Kind::Float: {
      const float v = PreferenceValueFloat(key, std::stof(def), e.autoSave).value();
      // std::to_string would turn zero into "0.000000", while the registry writes "0". A default
      // other than zero would still come out with six decimals, 0.5 as "0.500000", and would need
      // its own form here.
      return v == 0 ? "0" : std::to_string(v);
    }
    case PreferenceKeys::Kind::Text:
      return PreferenceValueString(key, def, false, e.autoSave).value();
    case PreferenceKeys::Kind::TextBase64:
      return PreferenceValueString(key, def, true, e.autoSave).value();
    case PreferenceKeys::Kind::Date:
      // Dates have no text form here. A Date entry ends at "?" and fails the comparison with its
      // default, unless that default were "?" itself.
      break;
  }
  return "?";
}

TEST_F(PreferenceValueTest, FreshInstallationReadsEveryRegistryDefault) {
  for (const auto& entry : PreferenceKeys::Handles()) {
    EXPECT_EQ(ReadAsText(entry), entry.defaultValue) << entry.key;
  }
  EXPECT_TRUE(PreferenceValueBool("v13iycw92lnx8str", true, true).value());
  EXPECT_EQ(PreferenceValueInt("EVWA8dbEqOo8", 2, true).value(), 2);
  // A key that was never stored is normal, so reading its default must not log anything.
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(PreferenceValueTest, EveryKindWithAutoSaveOnSurvivesARestartAndOffOnlyAfterSave) {
  // Both functions build a new handle on each call, so nothing can survive inside a handle. Each
  // set value differs from the default used for reading; otherwise a lost value would look like a
  // kept one.
  struct Kind {
    const char* name;
    std::function<void(bool autoSave)> set;
    std::function<bool()> readsSetValue;
  };
  const sys_seconds when = sys_days(2026y / 12 / 18) + 13h + 5min + 9s;
  const Kind kinds[] = {
      {"bool", [](bool a) { PreferenceValueBool("kb", false, a).value(true); },
       [] { return PreferenceValueBool("kb", false, false).value(); }},
      {"int", [](bool a) { PreferenceValueInt("ki", 0, a).value(-7); },
       [] { return PreferenceValueInt("ki", 0, false).value() == -7; }},
      {"float", [](bool a) { PreferenceValueFloat("kf", 0, a).value(12.5f); },
       [] { return PreferenceValueFloat("kf", 0, false).value() == 12.5f; }},
      {"text", [](bool a) { PreferenceValueString("ks", "", false, a).value("r1:3"); },
       [] { return PreferenceValueString("ks", "", false, false).value() == "r1:3"; }},
      {"base64", [](bool a) { PreferenceValueString("k6", "", true, a).value("あいう"); },
       [] { return PreferenceValueString("k6", "", true, false).value() == "あいう"; }},
      {"date", [when](bool a) { PreferenceValueDate("kd", sys_seconds{}, a).value(when); },
       [when] { return PreferenceValueDate("kd", sys_seconds{}, false).value() == when; }},
  };
  for (const Kind& kind : kinds) {
    kind.set(true);
    EXPECT_TRUE(kind.readsSetValue()) << kind.name;
    Restart();
    EXPECT_TRUE(kind.readsSetValue()) << kind.name << ": auto-save flushed";
    engine::Preferences::DeleteAll();
    // The deletion has to be flushed too. Without this, the next Restart would bring back the
    // value that auto-save put on disk, and the check for a lost value would fail.
    engine::Preferences::Save();

    kind.set(false);
    EXPECT_TRUE(kind.readsSetValue()) << kind.name << ": in the store at once";
    Restart();
    EXPECT_FALSE(kind.readsSetValue()) << kind.name << ": not flushed without auto-save";
    // The restart above threw the value away, so it is set again before the flush.
    kind.set(false);
    // Save is called through the Int handle for every kind in the table: it flushes the whole
    // store, not one key or type.
    PreferenceValueInt::Save();  // the owner's own flush
    Restart();
    EXPECT_TRUE(kind.readsSetValue()) << kind.name << ": durable after the owner's flush";
  }
}

TEST_F(PreferenceValueTest, Base64TextIsStoredAsBase64OfUtf8) {
  PreferenceValueString password("RoomPassword0", "", true, true);
  password.value("あいう");
  // The three characters take nine bytes in UTF-8, which makes twelve Base64 characters and no
  // padding. The first one, E3 81 82, becomes "44GC".
  EXPECT_EQ(engine::Preferences::GetString("RoomPassword0"), "44GC44GE44GG");
  EXPECT_EQ(password.value(), "あいう");
  password.value("");
  EXPECT_EQ(password.value(), "");
}

// Neither handle may keep its own copy of the value: a write through one has to be visible to the
// next read through the other, in both directions.
TEST_F(PreferenceValueTest, HandlesOnOneKeyAgreeAtOnce) {
  PreferenceValueBool first("Gw749yko0", false, true);
  PreferenceValueBool second("Gw749yko0", false, true);
  first.value(true);
  EXPECT_TRUE(second.value());
  second.value(false);
  EXPECT_FALSE(first.value());
}

TEST_F(PreferenceValueTest, BoolIsStoredAsOneOrZeroAndOtherIntegersReadFalse) {
  PreferenceValueBool flag("cwTK95LY", true, false);
  flag.value(true);
  // The fallback of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(engine::Preferences::GetInt("cwTK95LY", -1), 1);
  flag.value(false);
  EXPECT_EQ(engine::Preferences::GetInt("cwTK95LY", -1), 0);
  // The handle's default is true, so reading false shows that the stored 2 was looked at and
  // judged, not replaced by the default.
  engine::Preferences::SetInt("cwTK95LY", 2);
  EXPECT_FALSE(flag.value());
}

TEST_F(PreferenceValueTest, AnotherKindStoredUnderTheKeyReadsAsTheDefault) {
  engine::Preferences::SetString("GameModeCursor02", "3");
  // The text "3" is not converted to a number. A value of the wrong kind counts as absent, so the
  // handle's default of 4 comes back.
  EXPECT_EQ(PreferenceValueInt("GameModeCursor02", 4, true).value(), 4);
  EXPECT_FALSE(PreferenceValueBool("GameModeCursor02", false, true).value());
  EXPECT_EQ(PreferenceValueFloat("GameModeCursor02", 1.5f, true).value(), 1.5f);
  engine::Preferences::SetInt("xzhGEByi1X51", 5);
  EXPECT_EQ(PreferenceValueString("xzhGEByi1X51", "none", false, true).value(), "none");
  EXPECT_EQ(PreferenceValueDate("xzhGEByi1X51", sys_seconds{99s}, true).value(), sys_seconds{99s});
}

TEST_F(PreferenceValueTest, DamagedBase64ReadsAsDefaultAndIsLoggedOnce) {
  // "44GC4" has five characters, which is no multiple of four. "/w==" is well-formed Base64 but
  // decodes to the single byte FF, which cannot occur in UTF-8.
  for (const char* damaged : {"44GC4", "@@@@", "/w=="}) {  // bad length, alphabet, UTF-8
    const std::string key = std::string("damaged-") + damaged;
    engine::Preferences::SetString(key, damaged);
    PreferenceValueString handle(key, "", true, true);
    const std::size_t before = log.lines().size();
    // The same handle is read three times, yet only one line may be logged, so polling a damaged
    // value does not flood the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(handle.value(), "") << damaged;
    EXPECT_EQ(log.lines().size(), before + 1) << damaged;
    handle.value("ok");  // writing repairs it
    EXPECT_EQ(handle.value(), "ok");
  }
}

TEST_F(PreferenceValueTest, DateRoundTripsToTheSecondAndDamageReadsDefault) {
  const sys_seconds when = sys_days(1999y / 2 / 28) + 23h + 59min + 58s;
  PreferenceValueDate date("dateKey", sys_seconds{}, false);
  date.value(when);
  EXPECT_EQ(engine::Preferences::GetString("dateKey"), "1999-02-28 23:59:58");
  EXPECT_EQ(date.value(), when);
  // The second text has the right shape but names a day that February lacks, so the calendar is
  // checked as well as the format. The third differs only in its T separator.
  for (const char* damaged : {"", "1999-02-30 00:00:00", "1999-02-28T23:59:58", "tomorrow"}) {
    engine::Preferences::SetString("dateKey", damaged);
    EXPECT_EQ(date.value(), sys_seconds{}) << damaged;
  }
}

}  // namespace
}  // namespace daifugo

namespace daifugo {
namespace {

// A value set without auto-save becomes durable when the app is paused.
TEST(PreferencePauseFlush, PauseFlushesPendingChanges) {
  testing::TempDataFolder folder;
  testing::LogCapture log;
  auto app = std::make_unique<engine::Application>();
  // Auto-save is off, so the value set below is only in memory until the pause.
  PreferenceValueInt filter("vLGSuQBo56", 0, false);
  filter.value(3);
  app->RunFrame();
  app->Pause(true);
  engine::Preferences::Reload();  // the phone ends the paused app
  // Reload has dropped the memory copy, so 3 can only come from what the pause wrote. The old
  // handle still works because it reads the store again.
  EXPECT_EQ(filter.value(), 3);
  app->Quit();
  app.reset();
}

}  // namespace
}  // namespace daifugo
