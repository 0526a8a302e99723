// What users put into the game server that others see or that it keeps: texts that spell a
// refused word in another form, icons that are not whole pictures, and the memory that many
// answers of the largest icons cost at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "GameServerCalls.h"
#include "GameServerHostileTest.h"
#include "RawHttp.h"
#include "wire/PngHeader.h"

namespace daifugo::hostile {
namespace {

const std::string kNgWord = "使用できない言葉が含まれています。";
// A sanitizer build keeps freed memory aside for a while: its resident size says nothing.
#ifdef DAIFUGO_SANITIZED
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif
const std::string kBadIcon = "この画像は使用できません。";

ProtocolValue CheckWord(int port, const std::string& termId, const std::string& text) {
  return Call("127.0.0.9", port, "exec_check_word",
              CallBody(termId, {{"check_type", ProtocolValue::Int(1)},
                                {"check_string", ProtocolValue::Raw(text)}}));
}

ProtocolValue UploadIcon(const std::string& source, int port, const std::string& termId,
                         const std::string& png) {
  return Call(source, port, "exec_icon", CallBody(termId, {{"icon", ProtocolValue::Raw(png)}}));
}

std::string IconsBody(const std::string& termId, const std::vector<std::string>& ids) {
  ProtocolValue::Array list;
  for (const std::string& id : ids) list.push_back(ProtocolValue::Raw(id));
  return CallBody(termId, {{"target_user_id", ProtocolValue::MakeArray(std::move(list))},
                           {"get_type", ProtocolValue::Int(0)}});
}

ProtocolValue GetIcons(const std::string& source, int port, const std::string& termId,
                       const std::vector<std::string>& ids) {
  return Call(source, port, "get_icon", IconsBody(termId, ids));
}

// The peak resident memory of a process in bytes, from /proc.
std::size_t PeakResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

std::string Random(std::size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(bytes, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

TEST_F(GameServerHostileTest, RefusedWordsAreFoundInEveryFormTheyAreWrittenIn) {
  Start();
  const std::string device = "device-words-000000001";
  NewAccount("127.0.0.9", port(), device);
  for (const char* text : {
           "ｆｕｃｋ",    // full-width letters
           "FuCk you",    // case
           "f\u200buck",  // a zero-width space inside
           "fu\u00adck",  // a soft hyphen
           "fu\u0441k",   // a Cyrillic es for the c
           "\u0455hit",   // a Cyrillic dze for the s
           "ﾌｧｯｸ",        // half-width katakana
           "死\u200bね",  // a zero-width space between kana and kanji
           "死\u2060ね",  // a word joiner
           "ＳＨＩＴ",    // full-width capitals
       }) {
    SCOPED_TRACE(text);
    const ProtocolValue answer = CheckWord(port(), device, text);
    EXPECT_FALSE(HasError(answer));
    EXPECT_NE(ResultStatus(answer), kResultOk);
    EXPECT_EQ(ResultText(answer), kNgWord);
  }
  // Harmless texts in the same forms pass, as written.
  for (const char* text : {"ｆｕｎ", "こんにちは", "ﾊﾟｽ", "Shiitake", "good luck"}) {
    SCOPED_TRACE(text);
    const ProtocolValue answer = CheckWord(port(), device, text);
    EXPECT_EQ(ResultStatus(answer), kResultOk);
    EXPECT_EQ(ResultText(answer), text);
  }
  // A name and an invitation go through the same check.
  const ProtocolValue rename = Call(
      "127.0.0.9", port(), "exec_status",
      CallBody(device,
               {{"game", ProtocolValue::MakeMap({{"nickname", ProtocolValue::Raw("ｆｕｃｋ")}})}}));
  EXPECT_EQ(ResultText(rename), kNgWord);
  const ProtocolValue invitation =
      Call("127.0.0.9", port(), "exec_send_pn",
           CallBody(device, {{"notify_message", ProtocolValue::Raw("死\u200bね")},
                             {"game_id", ProtocolValue::Raw("game-1")},
                             {"password", ProtocolValue::Raw("")},
                             {"send_all", ProtocolValue::Int(1)}}));
  EXPECT_EQ(ResultText(invitation), kNgWord);
}

TEST_F(GameServerHostileTest, IconsThatAreNotWholePicturesAreRefused) {
  Start();
  const std::string device = "device-icons-000000001";
  const std::string userId = NewAccount("127.0.0.10", port(), device);
  const std::string good = PlainPng(48);
  std::string damaged = NoisePng(40, 7);
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5a);
  for (const std::string& icon : {
           good + "<html><body>Sign in to the network</body></html>",
           good + Random(200 * 1024, 1),
           good.substr(0, 33) + Random(200 * 1024, 2),
           damaged,
       }) {
    SCOPED_TRACE(icon.size());
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE(engine::net::wire::PngHeader::ReadSize(icon, &width, &height));
    const ProtocolValue answer = UploadIcon("127.0.0.10", port(), device, icon);
    EXPECT_FALSE(HasError(answer));
    EXPECT_EQ(ResultText(answer), kBadIcon);
    const ProtocolValue icons = GetIcons("127.0.0.10", port(), device, {userId});
    const ProtocolValue* stored = icons.Find("icon_list");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->Find("_" + userId), nullptr);
    EXPECT_TRUE(stored->Find("_" + userId)->IsNil());
  }
  // A whole picture is kept and served as it was sent.
  EXPECT_EQ(ResultStatus(UploadIcon("127.0.0.10", port(), device, good)), kResultOk);
  const ProtocolValue icons = GetIcons("127.0.0.10", port(), device, {userId});
  const ProtocolValue* served = icons.Find("icon_list")->Find("_" + userId);
  ASSERT_NE(served, nullptr);
  ASSERT_NE(served->raw(), nullptr);
  EXPECT_EQ(*served->raw(), good);
}

TEST_F(GameServerHostileTest, ManyAnswersOfTheLargestIconsAtOnceStayWithinBoundedMemory) {
  Start();
  // As many users as one request may name, with icons of nearly the largest size kept.
  constexpr int kUsers = 200;
  std::vector<std::string> ids;
  const std::string asker = "device-asker-0000000001";
  NewAccount("127.0.3.99", port(), asker);
  const std::string png = NoisePng(250, 1);
  ASSERT_GT(png.size(), 240u * 1024);
  ASSERT_LE(png.size(), engine::net::wire::PngHeader::kMaxBytes);
  for (int i = 0; i < kUsers; ++i) {
    const std::string source = "127.0.3." + std::to_string(1 + i / 16);
    const std::string device = "device-big-icon-" + std::to_string(100000000 + i);
    ids.push_back(NewAccount(source, port(), device));
    ASSERT_EQ(ResultStatus(UploadIcon(source, port(), device, png)), kResultOk);
  }
  const std::vector<std::string>& request = ids;

  // Thirty-two clients ask for them at once, a few times each.
  std::atomic<int> answered{0};
  std::atomic<std::size_t> largest{0};
  const std::string body = IconsBody(asker, request);
  std::vector<std::thread> clients;
  for (int c = 0; c < 32; ++c) {
    clients.emplace_back([&, c] {
      const std::string source = "127.0.4." + std::to_string(1 + c);
      for (int round = 0; round < 3; ++round) {
        const HttpAnswer answer = Post(source, port(), "get_icon", body);
        if (answer.status == 200 && !IsErrorBlock(answer.body)) ++answered;
        std::size_t seen = largest;
        while (answer.body.size() > seen &&
               !largest.compare_exchange_weak(seen, answer.body.size())) {
        }
      }
    });
  }
  for (std::thread& t : clients) t.join();
  // How many answers arrive within the client's wait depends on the machine's load (a
  // sanitizer build is slow); what is measured is what the server holds meanwhile.
  EXPECT_GT(answered, 0);
  if (kMemoryIsMeasurable) {
    EXPECT_LT(PeakResidentBytes(server_->pid()), 400u * 1024 * 1024);
  }
  EXPECT_LE(largest, 2u * 1024 * 1024);

  // A client asking again for the ids left out of each answer gets every icon in the end.
  std::set<std::string> delivered;
  std::vector<std::string> left = ids;
  for (int round = 0; round < kUsers && !left.empty(); ++round) {
    SCOPED_TRACE(round);
    const ProtocolValue answer = GetIcons("127.0.3.99", port(), asker, left);
    const ProtocolValue* list = answer.Find("icon_list");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> next;
    for (const std::string& id : left) {
      const ProtocolValue* icon = list->Find("_" + id);
      if (icon == nullptr) {
        next.push_back(id);
      } else if (icon->raw() != nullptr) {
        delivered.insert(id);
      }
    }
    ASSERT_LT(next.size(), left.size());
    left = next;
  }
  EXPECT_EQ(delivered.size(), ids.size());
}

}  // namespace
}  // namespace daifugo::hostile
