#pragma once
// One upload the game server is owed: its action ("exec_ranking", "exec_game_report"), the
// id it is sent under ("upload_id", so that a resend after a lost answer is stored once), and
// its request fields, numbers and texts. Kept on disk by PendingUploads until the server has
// taken it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo {

class BinaryReader;
class BinaryWriter;
class MessagePackData;

struct PendingUpload {
  struct Field {
    std::string key;
    bool isText = false;
    std::int32_t number = 0;
    std::string text;  // any bytes
  };

  std::string action;
  std::string uploadId;
  std::vector<Field> fields;

  void SetNumber(std::string_view key, std::int32_t number);
  void SetText(std::string_view key, std::string_view text);
  const Field* Find(std::string_view key) const;

  // The request's fields and "upload_id".
  void Form(MessagePackData& form) const;
  void Write(BinaryWriter& w) const;
  // Throws DataError for a damaged record.
  static PendingUpload Read(BinaryReader& r);

  // A fresh id: 32 hexadecimal digits from the system's random source.
  static std::string NewId();
};

}  // namespace daifugo
