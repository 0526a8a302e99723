// daifugo-online-client: one client of online play for the multi-client tests. It takes its
// account (and with it the relay's ticket) from the game server's status answer, puts the app
// together through the composition root, and then runs headless on the virtual clock: each
// line on standard input is a command, each line on standard output an event. A stand-in for
// the table plays the match component: its engine "holds" the round the ready
// synchronisation agreed, and its resume string names that round.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CompositionRoot.h"
#include "cli/CommandLine.h"
#include "cli/NumberIn.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/net/NetClient.h"
#include "engine/sdk/VoiceMicrophone.h"
#include "engine/sdk/VoiceOutput.h"
#include "engine/ui/InputField.h"
#include "foundation/Utility.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/SerializeUtil.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/TemplateCache.h"
#include "online/CurrentLobbyMode.h"
#include "online/HubMatch.h"
#include "online/PasswordRoomName.h"
#include "online/RPCManager.h"
#include "online/ResultManager.h"
#include "online/RoomManager.h"
#include "online/VoiceChatManager.h"
#include "online/VoiceComms.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyTopInfo.h"
#include "screens/lobby/WindowConfirmRule.h"
#include "screens/lobby/WindowFriendList.h"
#include "screens/lobby/WindowRoomList.h"
#include "screens/lobby/WindowRoomPassword.h"
#include "screens/lobby/WindowZenkoku.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/FrameDriver.h"
#include "services/AbsentRecords.h"
#include "services/AbsentSocial.h"
#include "services/Records.h"
#include "services/RoundRecord.h"
#include "services/Social.h"
#include "social/ChatManager.h"
#include "social/FriendViewLobby.h"
#include "social/FriendsManager.h"

namespace daifugo::onlineclient {
namespace {

// std::endl flushes, so a test reading through a pipe gets each event at once and not when a
// buffer fills up.
void Emit(const std::string& line) {
  std::cout << line << std::endl;
}

// A round record with a small binary form of its own: round, then each player's id, name and
// running total.
class Round : public services::RoundRecord {
 public:
  std::int32_t round = 0;
  std::vector<Player> entries;
  std::vector<Player> players() const override { return entries; }
};

// Keeps the played rounds in memory, oldest first, and turns them into bytes and back for sending.
// The casts to Round below are unchecked, so every record handed in must be a Round; ReadPlayData
// and FinishRound create nothing else.
class Records : public services::AbsentRecords {
 public:
  // Each round has its own allocation, so the plain pointers given out by PlayDatas and
  // GetPlayDataLast stay valid while the vector grows.
  std::vector<std::unique_ptr<Round>> rounds;

  std::vector<const services::RoundRecord*> PlayDatas() const override {
    std::vector<const services::RoundRecord*> out;
    for (const auto& r : rounds) out.push_back(r.get());
    return out;
  }
  const services::RoundRecord* GetPlayDataLast(std::int32_t uniqueId) const override {
    // Searches from the newest round back and returns the first that lists the player, so someone
    // who missed the latest round still gets the last one he was in. A player in no round gets
    // null.
    for (auto it = rounds.rbegin(); it != rounds.rend(); ++it) {
      for (const auto& p : (*it)->entries) {
        if (p.uniqueId == uniqueId) return it->get();
      }
    }
    return nullptr;
  }
  void AddPlayData(const services::RoundRecord& record, bool) override {
    const auto& round = static_cast<const Round&>(record);
    // The record is copied because the caller may pass a local object, as FinishRound does.
    auto copy = std::make_unique<Round>(round);
    Emit("playdata " + std::to_string(round.round));
    rounds.push_back(std::move(copy));
  }
  // Writes the round, the number of players, then id, name and total for each. ReadPlayData reads
  // in exactly this order, so the two must change together.
  std::vector<std::uint8_t> PlayDataBytes(const services::RoundRecord& record) const override {
    const auto& round = static_cast<const Round&>(record);
    BinaryWriter w;
    w.WriteInt32(round.round);
    w.WriteInt32(static_cast<std::int32_t>(round.entries.size()));
    for (const auto& p : round.entries) {
      w.WriteInt32(p.uniqueId);
      w.WriteString(p.name);
      w.WriteInt32(p.pointOfGame);
    }
    return w.TakeBytes();
  }
  std::unique_ptr<services::RoundRecord> ReadPlayData(std::span<const std::uint8_t> bytes,
                                                      std::size_t& used) const override {
    BinaryReader r(bytes);
    auto round = std::make_unique<Round>();
    round->round = r.ReadInt32();
    const std::int32_t count = r.ReadInt32();
    // The count comes from received bytes, so it is checked before the loop relies on it: 0 to 5
    // pass, while -1 or 6 throws and no record is returned.
    if (count < 0 || count > 5) throw std::runtime_error("players=" + std::to_string(count));
    for (std::int32_t i = 0; i < count; ++i) {
      Round::Player p;
      p.uniqueId = r.ReadInt32();
      p.name = r.ReadString();
      p.pointOfGame = r.ReadInt32();
      round->entries.push_back(p);
    }
    // Tells the caller how many bytes this record took, so that it can go on reading behind it.
    used = r.position();
    return round;
  }
};

// Answers questions about blocks and friends from plain fields that the commands fill, and passes
// the roster's messages on to the hub's chat. While no chat exists those messages are dropped.
class Social : public services::AbsentSocial {
 public:
  // Filled by the "block" command, which adds to the list; no command takes an id off again.
  std::vector<std::int32_t> blocks;
  // One answer for every id: true until the "strangers" command turns it off for the rest of the
  // run.
  bool friendsAll = true;
  std::vector<std::int32_t> BlockListIds() const override { return blocks; }
  bool IsFriend(std::int32_t) const override { return friendsAll; }
  void AttachRoomChat(engine::Object& hub) override { hub.AddComponent<ChatManager>(); }
  // The room chat's lines of the roster go to the hub's chat.
  void EnqueueMessageJoinRoom(const std::string& text) override {
    if (ChatManager* chat = ChatManager::instance()) chat->EnqueueMessageJoinRoom(text);
  }
  void SendAddPlayer(const services::RoomMember& member, bool isAudience) override {
    if (ChatManager* chat = ChatManager::instance()) chat->SendAddPlayer(member, isAudience);
  }
  void SendRemovePlayer(const services::RoomMember& member) override {
    if (ChatManager* chat = ChatManager::instance()) chat->SendRemovePlayer(member);
  }
};

// Turns the error scenes and bug logs the app would raise into events, so a test can wait for them
// or check that none came.
class Server : public GameServerService {
 public:
  void LoadLevelInGame(const std::string& message) override {
    Emit("error-ingame " + Flat(message));
  }
  void LoadLevelInLobby(const std::string& message) override {
    Emit("error-lobby " + Flat(message));
  }
  void AddBugLog(const std::string& text) override { Emit("bug " + Flat(text)); }
  // An event must stay on one line, since the reader splits at line ends. Each CR or LF becomes
  // one space, so "a\r\nb" comes out with two spaces.
  static std::string Flat(std::string text) {
    for (char& c : text) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
  }
};

// Stands in for the table's engine with just a flag and a round number. Step raises both when a
// round starts, SetResumeData restores them from a resume string, and FinishGame clears them.
class Match : public HubMatch {
 public:
  bool hasGame = false;
  std::int32_t roundCount = 0;
  std::string CreateResumeStr() const override {
    return "resume-round-" + std::to_string(roundCount);
  }
  void SetResumeData(const std::string& resumeStr) override {
    Emit("resume " + resumeStr);
    // The number after the last dash is the round: "resume-round-3" gives 3. Without a dash the
    // count stays as it was, but the game still counts as held.
    const auto dash = resumeStr.rfind('-');
    if (dash != std::string::npos) roundCount = std::atoi(resumeStr.c_str() + dash + 1);
    hasGame = true;
  }
  bool HasGame() const override { return hasGame; }
  std::int32_t RoundCount() const override { return roundCount; }
  void FinishGame() override {
    hasGame = false;
    // Back to 0, so that Step sees the next agreed round as a new one.
    roundCount = 0;
  }
};

// Seats come first, then a bar, then the spectators, each entry as id:seat. Seat 255 is printed as
// -1, computer players carry "npc" before the id, and "~" marks someone offline:
// "1001:0,55:1~|77:-1" is a seated player, one who dropped out and a spectator.
std::string RosterText(const RoomManager& rooms) {
  auto list = [](const RoomManager::Records& records) {
    std::string text;
    for (const auto& r : records) {
      if (!text.empty()) text += ",";
      text += (r->isNpc() ? "npc" : "") + std::to_string(r->uniqueId()) + ":" +
              std::to_string(r->dfId() == 255 ? -1 : r->dfId()) + (r->isOnline() ? "" : "~");
    }
    return text;
  };
  return list(rooms.players) + "|" + list(rooms.audiences);
}

class Client {
 public:
  Client(std::string serverBase, std::string device, std::uint16_t relayPort) {
    // Earlier client state is cleared before anything is set, so that the settings below are not
    // wiped again.
    testing::ResetClientState(serverBase, device);
    engine::net::NetSettings settings;
    settings.port = relayPort;
    RPCManager::SetNetSettings(settings);
    root_ = std::make_unique<app::CompositionRoot>();
    services::Services::Install(&server_);
    services::Services::Install(&records_);
    services::Services::Install(&social_);
    RPCManager::TestSetup setup;
    // The hub gets the address of match_ instead of a new component; the object stays owned by
    // this client.
    setup.addGameManager = [this](engine::Object&) { return &match_; };
    RPCManager::SetForTesting(std::move(setup));
    // Fewer rounds than the 100000 used elsewhere keep joining quick. Clients that are to meet in
    // a password room need the same count, because the room's name is derived with it.
    PasswordRoomName::SetIterations(1000);
    // The lobby's rooms open on a stand-in of the table.
    engine::SceneManager::Register("Game", [] { engine::Object::Create("TableStandIn"); });
  }

  // Returns false when no answer came or the answer held no ticket. hub_ is set on success alone,
  // and Step and Command use it unchecked, so they may be called only after this returned true.
  bool Status() {
    // The request's watchdog counts game time: at real-time pace a busy game server (a new
    // account under a sanitizer on a loaded machine) has its 30 s, not a fraction of one.
    const std::chrono::microseconds fast = driver_.realPause;
    driver_.realPause = std::chrono::microseconds(33333);
    auto& status = driver_.Add<ConnectorGetStatus>();
    const engine::Task task = status.Connect(nullptr, false);
    const bool answered = driver_.Finish(task, 3000);
    // The fast pace is put back before the result is looked at, so it also holds after a failure.
    driver_.realPause = fast;
    if (!answered || AppServerData::instance().onlineTicket().empty()) return false;
    Emit("account " + AppServerData::instance().userId());
    hub_ = RPCManager::instance();
    return true;
  }

  // One frame, then whatever changed. At real-time pace a frame takes 1/30 s of real time.
  void Step() {
    if (realTime_) {
      // Never behind real time: after a stall the next frame starts at once and the pace goes
      // on from there, so no burst of frames makes up for the time lost and a count of frames
      // never spans less real time than it stands for.
      paceNext_ =
          std::max(paceNext_ + std::chrono::microseconds(33333), std::chrono::steady_clock::now());
      // The deadline moves on by one frame length from the last one, not from the moment the work
      // ended, so the frame's own running time is not added to the pace.
      std::this_thread::sleep_until(paceNext_);
    }
    // The condition is never met, so the limit of 1 ends the run after exactly one frame.
    driver_.RunUntil([] { return false; }, 1);
    RoomManager& rooms = *hub_->roomManager;
    // Catches the start of a round: with the match at 0 and the agreed count at 1, the match moves
    // to 1 and holds a game. On the following frames the counts are equal and nothing happens. A
    // resumed match already has its number and is not raised again.
    if (hub_->state == RPCManager::State::IN_GAME &&
        match_.roundCount < hub_->resultManager->roundCountNow) {
      match_.roundCount = hub_->resultManager->roundCountNow;
      match_.hasGame = true;
    }
    Report("state", std::to_string(static_cast<int>(hub_->state)), state_);
    Report("round", std::to_string(hub_->resultManager->roundCountNow), round_);
    // An empty text stands for "no": Report remembers it without printing, so a second join prints
    // "joined yes" again.
    Report("joined", rooms.successJoinRoom ? "yes" : "", joined_);
    Report("roster", rooms.successJoinRoom ? RosterText(rooms) : "", roster_);
    const bool master = hub_->net().InRoom() && hub_->net().IsMasterClient();
    Report("master", master ? "yes" : "", master_);
    ReportLobby();
    ReportChat();
    if (rooms.blockedRoomNames.size() != blocked_) {
      blocked_ = rooms.blockedRoomNames.size();
      Emit("blocked " + rooms.blockedRoomNames.back());
    }
  }

  // Returns false for "quit" alone, which ends the program. A verb not known here does nothing and
  // still returns true.
  bool Command(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    RoomManager& rooms = *hub_->roomManager;
    engine::net::NetClient& net = hub_->net();
    DfRule rule;
    if (verb == "quit") return false;
    // Done before the command runs, so that a roster arriving because of it is already listened
    // to.
    Subscribe(rooms);
    if (verb == "lobby") {
      std::string mode;
      in >> mode;
      CurrentLobbyMode::SetMode(mode == "friends"    ? CurrentLobbyMode::Mode::Friends
                                : mode == "password" ? CurrentLobbyMode::Mode::Password
                                                     : CurrentLobbyMode::Mode::Zenkoku);
      // The event is sent from the callback, once the attempt has its result, and carries the
      // result code as a number; the tests wait for "lobby 0" before going on.
      rooms.ConnectToLobby(RoomManager::LobbyName("DEV", CurrentLobbyMode::mode()),
                           [](MasterServerManager::ResultCode r) {
                             Emit("lobby " + std::to_string(static_cast<int>(r)));
                           });
    } else if (verb == "block") {
      // Reads ids up to the end of the line, so one command can block several players.
      std::int32_t id = 0;
      while (in >> id) social_.blocks.push_back(id);
    } else if (verb == "strangers") {
      social_.friendsAll = false;
    } else if (verb == "random") {
      rooms.ConnectToRoomRandom(rule);
    } else if (verb == "create-friends") {
      rooms.CreateRoom("", rule, nullptr);
    } else if (verb == "join-listed") {
      const auto& list = hub_->masterServerManager->GetRoomList();
      // A list that has not arrived yet and one without rooms get the same answer, so a test has
      // to let some frames pass before joining.
      if (!list || list->empty()) {
        Emit("no-rooms");
      } else {
        rooms.ConnectToRoom(list->begin()->second);
      }
      // The join request has just emptied the listeners. Waiting for the next command to subscribe
      // again could miss the roster that the join itself brings.
      Subscribe(rooms);
    } else if (verb == "password") {
      std::string word;
      in >> word;
      rooms.ConnectToRoomWithPassword(rule, word);
    } else if (verb == "startgame") {
      rooms.StartGame();
    } else if (verb == "ready") {
      hub_->resultManager->StartGameSyncOtherPlayers();
    } else if (verb == "finishround") {
      FinishRound(rooms);
    } else if (verb == "leave") {
      RoomManager::LeaveRoom([](MasterServerManager::ResultCode) { Emit("left"); });
    } else if (verb == "forge-start") {
      std::int32_t count = 0;
      in >> count;
      // Sent to all, this client included, with the number exactly as typed; each receiver has to
      // decide what to make of it.
      net.Call("StartGameWithRoundRPC", engine::net::CallTarget::All, {count});
    } else if (verb == "forge-takeover") {
      std::int32_t claimed = 0;
      in >> claimed;
      // The typed id goes out as the spectator asking for a seat, whether or not it is this
      // client's own, and 0 as the holder of the wanted seat.
      net.Call("ChangeFromAudienceRPC", engine::net::CallTarget::Master,
               {claimed, std::int32_t{0}});
    } else if (verb == "forge-roster") {
      // Two zero counts form a well-formed roster with no seats and no spectators, so it gets past
      // the decoding and tests what receivers do with its content.
      const std::string empty = SerializeUtil::Serialize([](BinaryWriter& w) {
        w.WriteInt32(0);
        w.WriteInt32(0);
      });
      net.Call("UpdatePlayerInfoToClientRPC", engine::net::CallTarget::Others, {empty});
    } else if (verb == "scene-lobby") {
      std::string mode;
      in >> mode;
      // Unlike "lobby", this goes through the lobby scene and also knows "practice". Any other
      // word means the nationwide mode.
      lobby::LobbyController::SetMode(mode == "friends"    ? CurrentLobbyMode::Mode::Friends
                                      : mode == "password" ? CurrentLobbyMode::Mode::Password
                                      : mode == "practice" ? CurrentLobbyMode::Mode::Standalone
                                                           : CurrentLobbyMode::Mode::Zenkoku);
      engine::SceneManager::LoadScene(lobby::LobbyController::kSceneName);
    } else if (verb == "friends") {
      std::string id;
      // The list is replaced, not extended, so "friends" without ids leaves it empty.
      FriendsManager::instance()->friends.clear();
      while (in >> id) FriendsManager::instance()->friends.push_back({id, "friend" + id, id});
    } else if (verb == "ui") {
      Ui(in);
    } else if (verb == "pace") {
      realTime_ = true;
      // From now on Step waits for real time; starting at the present moment gives the first paced
      // frame its full length.
      paceNext_ = std::chrono::steady_clock::now();
    } else if (verb == "voice") {
      Voice(in);
    } else if (verb == "chat" || verb == "forge-chat") {
      // The text is cut from the line and not read from the stream, which would stop at the first
      // space: "chat good game" passes on "good game".
      Chat(verb, line.substr(verb.size() + 1));
    } else if (verb == "dump") {
      // Prints the roster even when it has not changed, where Report would stay quiet.
      Emit("dump " + RosterText(rooms));
    }
    return true;
  }

 private:
  // Prints a value once per change and keeps it in last. A count going from 0 to 1 prints "round
  // 1" and then nothing while it stays 1. The fields start empty, so the first frame already
  // reports the state.
  void Report(const char* what, const std::string& now, std::string& last) {
    if (now == last) return;
    last = now;
    if (!now.empty() || std::string(what) == "state") Emit(std::string(what) + " " + now);
  }

  // What the lobby scene shows: the header, an open dialog, the listed rooms and rules.
  void ReportLobby() {
    auto* ctl = Utility::FindWithTag<lobby::LobbyController>();
    // Outside the lobby scene the last values are kept, so coming back to an unchanged header
    // prints nothing.
    if (ctl == nullptr) return;
    const lobby::LobbyTopInfo* top = ctl->topInfo.get();
    Report("header", top != nullptr && top->object().activeSelf() ? Server::Flat(top->text()) : "",
           header_);
    const TemplateCache* cache = ctl->cache.get();
    // The cache is asked first, so that merely looking at the screen does not call for a dialog
    // that has not been made.
    Dialog* dialog = cache != nullptr && cache->Exists<Dialog>() ? ctl->dialog() : nullptr;
    Report("dialog",
           dialog != nullptr && dialog->isOpen() ? Server::Flat(dialog->messageLabel->text()) : "",
           dialog_);
    Report("lists", std::to_string(ctl->rooms.size()) + " " + std::to_string(ctl->rules.size()),
           lists_);
    // Ready: in the lobby with its room list, the connecting overlay closed.
    const DialogConnecting* overlay =
        cache != nullptr && cache->Exists<DialogConnecting>() ? ctl->connecting() : nullptr;
    const MasterServerManager& msm = *hub_->masterServerManager;
    // All three must hold in the same frame. An overlay that was never made counts as closed,
    // while a missing room list does not count as an empty one.
    const bool ready = (overlay == nullptr || !overlay->object().activeSelf()) &&
                       msm.state() == MasterServerManager::State::InLobby &&
                       msm.GetRoomList().has_value();
    Report("ready", ready ? "yes" : "", ready_);
  }

  // The lobby windows' buttons: omakase, start, join-room (the first listed), create-room,
  // select ID (only that friend), next (friend selection), password WORD, yes, found-next.
  void Ui(std::istringstream& in) {
    std::string what;
    in >> what;
    auto* ctl = Utility::FindWithTag<lobby::LobbyController>();
    // A button pressed before the scene is up is answered with an event, so the test sees at once
    // why nothing happens.
    if (ctl == nullptr) {
      Emit("no-lobby");
      return;
    }
    if (what == "omakase") {
      ctl->windowZenkoku->OnButtonOmakase();
    } else if (what == "start") {
      ctl->windowConfirmRule->OnButtonStart();
    } else if (what == "join-room") {
      if (ctl->rooms.empty()) {
        Emit("no-rooms");
        return;
      }
      ctl->windowRoomList->OnButtonJoin(ctl->rooms.front());
    } else if (what == "create-room") {
      ctl->windowRoomList->OnButtonCreate();
    } else if (what == "select") {
      std::string id;
      in >> id;
      lobby::WindowFriendList& list = *ctl->windowFriendList;
      // Clearing first makes the result independent of earlier choices. An id that is not in the
      // list ends in "selected 0".
      list.OnButtonSelectNone();
      for (const auto& row : list.friendViews) {
        if (row && row->friendInfo.uniqueId == id) row->OnClick();
      }
      Emit("selected " + std::to_string(list.SelectedCount()));
    } else if (what == "next") {
      ctl->windowFriendList->OnButtonNext();
    } else if (what == "password") {
      std::string word;
      in >> word;
      lobby::WindowRoomPassword& window = *ctl->windowRoomPassword;
      window.passwordInput->SetValue(word);
      // The window is read directly after the press, so the event tells which branch the search
      // opened: a room that was found, or the offer to create one.
      window.OnButtonSearch();
      Emit(window.foundRoot->activeSelf() ? "password-found" : "password-create");
    } else if (what == "yes") {
      ctl->windowRoomPassword->OnButtonYes();
    } else if (what == "found-next") {
      ctl->windowRoomPassword->OnButtonNext();
    }
  }

  // Voice chat: "voice setup SOURCE FILE" (before the join), "voice option on|mute|off",
  // "voice state ID", "voice sent", "voice stop" (ends the session, writing the recording).
  void Voice(std::istringstream& in) {
    std::string what;
    in >> what;
    VoiceChatManager& voice = *hub_->voiceChatManager;
    if (what == "setup") {
      std::string source, file;
      in >> source >> file;
      engine::sdk::VoiceMicrophone::SetToneSource(engine::sdk::VoiceToneSource::Parse(source));
      engine::sdk::VoiceOutput::SetRecordFile(file);
      // Setup switches the option on, so a "voice option" meant to differ has to be sent after it.
      Config::instance().voiceChat = Config::EnumVoiceChat::ON;
    } else if (what == "option") {
      std::string option;
      in >> option;
      // A word other than mute or off counts as on, though the event repeats the word as typed.
      Config::instance().voiceChat = option == "mute"  ? Config::EnumVoiceChat::Mute
                                     : option == "off" ? Config::EnumVoiceChat::OFF
                                                       : Config::EnumVoiceChat::ON;
      voice.UpdateEnabled();
      Emit("voice-option " + option);
    } else if (what == "state") {
      std::int32_t id = 0;
      in >> id;
      // "none" means there is no voice state for that id, which differs from "silent", a known
      // speaker who is not talking.
      const auto state = voice.GetVoicePlayerState(id);
      Emit("voice-state " + std::to_string(id) + " " +
           (state ? (state->isSpeaking ? "speaking" : "silent") : "none"));
    } else if (what == "sent") {
      // Without a session the count is also 0, so a test that must tell the two apart asks "voice
      // session" as well.
      Emit("voice-sent " + std::to_string(voice.comms() ? voice.comms()->sentFrames() : 0));
    } else if (what == "session") {
      Emit(std::string("voice-session ") + (voice.comms() ? "yes" : "no"));
    } else if (what == "stop") {
      // The session ends before the event goes out, so a test that has read "voice-stopped" can
      // open the recording.
      voice.DestroyComms();
      Emit("voice-stopped");
    }
  }

  // The chat's waiting lines, as the table's chat log would take them.
  static void ReportChat() {
    ChatManager* chat = ChatManager::instance();
    // Empties the queue within one frame, so lines that arrived together are printed in the order
    // they were queued.
    while (chat != nullptr && chat->hasMessage()) {
      const ChatManager::MessageInfo line = chat->DequeueMessage();
      Emit(std::string(line.isSystemMessage ? "chat-system " : "chat-line ") +
           std::to_string(line.uniqueId) + " " + line.name + ": " + line.message);
    }
  }

  // "chat TEXT": the user's text through the word check and out; "forge-chat TEXT": the call
  // sent straight, with another name and the text uncut.
  void Chat(const std::string& verb, const std::string& text) {
    ChatManager* chat = ChatManager::instance();
    if (chat == nullptr) return;
    if (verb == "forge-chat") {
      hub_->net().Call(ChatManager::kSendChat, engine::net::CallTarget::All,
                       {text, std::string("偽者")});
      return;
    }
    chat->EnqueueMessage(text, [](const std::string& sent, ChatManager::SendResult result) {
      // Indexed by the result's numeric value, so the order of these names must follow the order
      // of SendResult.
      const char* names[] = {"sent", "rejected", "not-sent"};
      Emit(std::string("chat-result ") + names[static_cast<int>(result)] + " " + sent);
    });
  }

  // Every roster as it arrives, in the order of the other calls' events. A join request
  // empties the roster's listeners, so each command subscribes again when needed.
  void Subscribe(RoomManager& rooms) {
    // Commands call this again and again; the check keeps it to one listener, or each roster would
    // be printed several times.
    if (!rooms.onUpdatePlayerInfo.empty()) return;
    rooms.onUpdatePlayerInfo.Add([&rooms] { Emit("received-roster " + RosterText(rooms)); });
  }

  // The table's round result: the hub back in the room; the master scores the round (ten
  // points a round for everyone seated) and sends it.
  void FinishRound(RoomManager& rooms) {
    // Every client goes back to the room, but those that are not the master stop after this and
    // get the scores from him.
    RPCManager::FinishRound();
    if (!hub_->net().IsMasterClient()) return;
    Round round;
    // The match still holds the number of the round just played, as nothing here resets it.
    round.round = match_.roundCount;
    for (const auto& r : rooms.players) {
      Round::Player p;
      p.uniqueId = r->uniqueId();
      p.name = r->name();
      // This is the running total and not the round's gain: after round 3 every seat, computer
      // players included, stands at 30.
      p.pointOfGame = 10 * round.round;
      round.entries.push_back(p);
    }
    records_.AddPlayData(round, true);
    rooms.UpdatePoint(round);
    rooms.UpdateScore(round);
    // The round is over, so the room is opened to newcomers again.
    RoomManager::SetBlockNewPlayer(false);
  }

  // Declared first, so it is ready before the constructor's body builds the root, and it is
  // destroyed after all the other members.
  testing::FrameDriver driver_;
  std::unique_ptr<app::CompositionRoot> root_;
  Server server_;
  Records records_;
  Social social_;
  Match match_;
  RPCManager* hub_ = nullptr;
  // These fields hold the text Report last saw for each event, so each kind of event needs a field
  // of its own.
  std::string state_, round_, joined_, roster_, master_;
  std::size_t blocked_ = 0;
  std::string header_, dialog_, lists_, ready_;
  bool realTime_ = false;
  std::chrono::steady_clock::time_point paceNext_;
};

// A whole line from standard input when one is there, without waiting more than a moment.
bool ReadLine(std::string& buffer, std::string& line, bool& eof) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // Waits at most 2 ms, so the frames keep running while no command comes. Up to 512 bytes are
  // read at a time, and a longer line is put together in buffer over several calls.
  if (::poll(&p, 1, 2) > 0) {
    char chunk[512];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // The end of input and a failed read are treated alike. Complete lines already in buffer are
    // still handed out afterwards.
    if (n <= 0) eof = true;
    if (n > 0) buffer.append(chunk, static_cast<std::size_t>(n));
  }
  const auto end = buffer.find('\n');
  if (end == std::string::npos) return false;
  line = buffer.substr(0, end);
  // Takes the line and its line end off the front and leaves the rest for the next call: "a\nb"
  // gives "a" and keeps "b" until its own line end arrives.
  buffer.erase(0, end + 1);
  return true;
}

}  // namespace
}  // namespace daifugo::onlineclient

int main(int argc, char** argv) {
  using namespace daifugo::onlineclient;
  CLI::App app("One scripted client of online play, driven by lines on standard input.",
               "daifugo-online-client");
  cli::CommandLine::Prepare(app);
  std::string dataDir;
  std::string serverBase;
  std::string deviceId;
  std::uint16_t relayPort = 0;
  app.add_option("--data-dir", dataDir, "the client's data folder");
  app.add_option("SERVER_BASE", serverBase, "the game server's address")->required();
  app.add_option("DEVICE_ID", deviceId, "the device id")->required();
  app.add_option("RELAY_PORT", relayPort, "the relay's port")
      ->required()
      ->transform(cli::NumberIn<std::uint16_t>(1, 65535));
  // Parse returns an exit code when the program should end here, and nothing when it should go on.
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return *exit;
  // Set before the client is built, so that its constructor already works with the chosen folder.
  if (!dataDir.empty()) engine::DataFolder::SetPath(dataDir);
  engine::Logger::SetEcho(false);
  Client client(serverBase, deviceId, relayPort);
  if (!client.Status()) {
    Emit("status-failed");
    return 1;
  }
  std::string buffer;
  std::string line;
  bool eof = false;
  for (;;) {
    // One frame, then all complete lines that are waiting. Commands that arrive together therefore
    // run back to back without a frame between them, and their effects are reported in the next
    // Step.
    client.Step();
    while (ReadLine(buffer, line, eof)) {
      if (!client.Command(line)) return 0;
    }
    // Checked after the inner loop, so commands sent just before the input was closed still run; a
    // last piece without a line end does not.
    if (eof) return 0;
  }
}
