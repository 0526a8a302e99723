// Opens a real window under Xvfb for a second of frames and closes it. The window part runs
// in a child process (this test program again, under xvfb-run) so that the parent's
// SDL_VIDEODRIVER=dummy and a missing display server cannot affect other tests.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/render/Display.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

std::string SelfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// A real window loads system libraries (X11 extensions, the session bus) that keep a few
// allocations to the end of the process; the sanitizer build's leak check must not count
// them against the window's child processes. Leaks of our own code are checked in-process.
const char* const kChildEnv =
    "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ";

// A display number and file names of this process's own: other test runs of the same program
// (other build folders) may run at the same time, and "xvfb-run -a" races between them.
std::string Unique(const std::string& stem) {
  return (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid())))
      .string();
}

std::string XvfbRun() {
  static int calls = 0;
  int display = 200 + (getpid() * 7 + calls++) % 3000;
  return "xvfb-run -n " + std::to_string(display) + " -s '-nolisten tcp'";
}

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

TEST(RenderWindowSmoke, OpensAWindowUnderXvfbForASecondAndClosesCleanly) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::path out = Unique("render_window_smoke") + ".txt";
  std::filesystem::remove(out);
  std::string cmd = "DAIFUGO_SMOKE_OUT='" + out.string() + "' " + kChildEnv + "timeout 60 " +
                    XvfbRun() + " '" + SelfPath() +
                    "' --gtest_also_run_disabled_tests "
                    "--gtest_filter=RenderWindowSmoke.DISABLED_ChildWindow >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rc, 0) << report;
  EXPECT_NE(report.find("frames=30"), std::string::npos) << report;
  std::filesystem::remove(out);
}

// The app itself in its window: started under Xvfb, stopped by SIGTERM after a second, it
// must have opened its window and leave with exit code 0.
TEST(RenderWindowSmoke, AppRunsInAWindowUnderXvfbAndStopsCleanly) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  const std::string app = std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo";
  if (!std::filesystem::exists(app)) GTEST_SKIP() << "the app is not built";
  std::filesystem::path log = Unique("render_window_app") + ".log";
  std::filesystem::path data = Unique("render_window_app_data");
  std::string inner = "'" + app + "' --data-dir '" + data.string() + "' > '" + log.string() +
                      "' 2>&1 & pid=\\$!; sleep 1; kill -TERM \\$pid; wait \\$pid";
  std::string cmd = std::string(kChildEnv) + "timeout 30 " + XvfbRun() + " sh -c \"" + inner +
                    "\" >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(log);
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rc, 0) << output;
  EXPECT_EQ(output.find("no window"), std::string::npos) << output;
  std::filesystem::remove(log);
  std::filesystem::remove_all(data);
}

// The child: 30 frames paced at 30 per second, then a clean close.
TEST(RenderWindowSmoke, DISABLED_ChildWindow) {
  const char* outPath = std::getenv("DAIFUGO_SMOKE_OUT");
  ASSERT_NE(outPath, nullptr);
  std::ofstream out(outPath);
  std::string error;
  auto display = WindowDisplay::Open("daifugo smoke", 320, 568, &error);
  if (!display) {
    out << "open failed: " << error << "\n";
    FAIL() << error;
  }
  InputSystem input;
  int frames = 0;
  Uint64 start = SDL_GetTicks64();
  for (; frames < 30; ++frames) {
    Uint64 due = start + static_cast<Uint64>(frames) * 1000 / 30;
    Uint64 now = SDL_GetTicks64();
    if (due > now) SDL_Delay(static_cast<Uint32>(due - now));
    display->PollEvents(input);
    input.BeginFrame();
    SoftwareRenderer r(display->frame());
    r.Clear(Color::FromBytes(20, 90, 50));
    r.FillRect({frames * 8, 200, 40, 40}, Color::White());
    display->Present();
  }
  Uint64 elapsed = SDL_GetTicks64() - start;
  display.reset();
  out << "frames=" << frames << " ms=" << elapsed << "\n";
  EXPECT_GE(elapsed, 900u);
}

}  // namespace
}  // namespace engine
