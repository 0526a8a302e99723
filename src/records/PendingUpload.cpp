/*
 * Turns an owed upload into request fields, and into bytes and back. Write and Read mirror each
 * other: action, id, field count, then for each field its key, a type byte and a text or a number.
 * A change to one needs the same change in the other.
 */
#include "records/PendingUpload.h"

#include <random>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "server/MessagePackData.h"

namespace daifugo {
namespace {

// Read refuses a record with more fields than this, so an upload must stay within it to be read
// back.
constexpr std::int32_t kMaxFields = 32;

// Texts are kept as their bytes with a length: an action log may hold text that is not
// valid UTF-8, and it must come back as it went in.
void WriteBytes(BinaryWriter& w, std::string_view bytes) {
  w.WriteInt32(static_cast<std::int32_t>(bytes.size()));
  w.WriteBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string ReadBytes(BinaryReader& r) {
  const std::int32_t length = r.ReadInt32();
  // The negative test comes before the cast, which would turn -1 into a huge size. Checking
  // against the remaining bytes refuses a damaged length before any text is read.
  if (length < 0 || static_cast<std::size_t>(length) > r.remaining()) {
    throw DataError(DataError::Kind::Format, "pending upload: length " + std::to_string(length));
  }
  const std::vector<std::uint8_t> bytes = r.ReadBytesUpTo(static_cast<std::size_t>(length));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Appends without looking for an earlier field of that key; Find returns the first one.
void PendingUpload::SetNumber(std::string_view key, std::int32_t number) {
  fields.push_back({std::string(key), false, number, {}});
}

void PendingUpload::SetText(std::string_view key, std::string_view text) {
  fields.push_back({std::string(key), true, 0, std::string(text)});
}

// The pointer leads into fields, so adding another field may invalidate it.
const PendingUpload::Field* PendingUpload::Find(std::string_view key) const {
  for (const Field& f : fields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

void PendingUpload::Form(MessagePackData& form) const {
  for (const Field& f : fields) {
    if (f.isText) {
      form.Set(f.key, f.text);
    } else {
      form.Set(f.key, f.number);
    }
  }
  form.Set("upload_id", uploadId);
}

void PendingUpload::Write(BinaryWriter& w) const {
  WriteBytes(w, action);
  WriteBytes(w, uploadId);
  w.WriteInt32(static_cast<std::int32_t>(fields.size()));
  for (const Field& f : fields) {
    WriteBytes(w, f.key);
    w.WriteByte(f.isText ? 1 : 0);
    if (f.isText) {
      WriteBytes(w, f.text);
    } else {
      w.WriteInt32(f.number);
    }
  }
}

PendingUpload PendingUpload::Read(BinaryReader& r) {
  PendingUpload upload;
  upload.action = ReadBytes(r);
  upload.uploadId = ReadBytes(r);
  const std::int32_t count = r.ReadInt32();
  if (count < 0 || count > kMaxFields) {
    throw DataError(DataError::Kind::OutOfRange, "pending upload: fields " + std::to_string(count));
  }
  for (std::int32_t i = 0; i < count; ++i) {
    Field f;
    f.key = ReadBytes(r);
    // Write stores 1 or 0 here. The byte decides whether a length-prefixed text or four bytes of
    // number follow.
    f.isText = r.ReadByte() != 0;
    if (f.isText) {
      f.text = ReadBytes(r);
    } else {
      f.number = r.ReadInt32();
    }
    upload.fields.push_back(std::move(f));
  }
  return upload;
}

// Four 32-bit words give eight digits each, taken from the lowest four bits upward: 0x1234ABCD
// becomes "dcba4321".
std::string PendingUpload::NewId() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t word = source();
    for (int k = 0; k < 8; ++k, word >>= 4) id += kDigits[word & 15];
  }
  return id;
}

}  // namespace daifugo
