// The journal of a robot run, one JSON object a line, each with an "event" member:
//   {"event":"scene","name":"Title"}                       a scene became active
//   {"event":"dialog","text":"..."}                        the scene's message box opened
//   {"event":"notice","name":"DialogNews","title":"...","text":"..."}  a start-up notice
//                                                          opened or changed its text
//   {"event":"round","round":"1","sha256":"<64 hex>"}      a round ended; digest of its replay
//   {"event":"error","mode":"TitleOrResume","message":"..."}  the error scene opened
//   {"event":"step","name":"..."}                          the robot reached a step
//   {"event":"ranking-row",...} {"event":"player-row",...} {"event":"ranking-window",...}
//                                                          what a records scene shows
//   {"event":"end","result":"ok"} or {"event":"end","result":"failed","reason":"..."}
// The friends roles add: "account" (userId, friendId), "requested" (friendId), "friends"
// (count), "invited" (the host's invitation went out) and "invitation" (scene: where the
// invitation's dialog was answered).
// Watch() observes every frame of the app; the file is appended to and flushed a line at a
// time, so that a run cut off keeps what it saw.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Application;
}  // namespace engine

namespace daifugo::app {

class RobotLog {
 public:
  using Members = std::vector<std::pair<std::string, std::string>>;

  // No file: the lines are only kept in memory.
  explicit RobotLog(const std::string& path);
  RobotLog(const RobotLog&) = delete;
  RobotLog& operator=(const RobotLog&) = delete;

  bool ok() const { return path_.empty() || out_.good(); }
  void Write(const std::string& event, Members members = {});
  void Round(int round, const std::string& replayBytes);
  // Looks each frame at the active scene, the scene's message box and the error scene.
  void Watch(engine::Application& app);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void Observe();
  void ObserveNotices();

  std::string path_;
  std::ofstream out_;
  std::vector<std::string> lines_;
  std::string scene_;
  std::string dialog_;
  std::vector<std::string> notices_;  // what each start-up notice showed last
  bool errorLogged_ = false;
};

}  // namespace daifugo::app
