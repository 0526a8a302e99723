/*
 * Converts the history record to and from its binary form. Write and Read go through the fields in
 * the same fixed order, with small helpers for the list elements, so a change to one side needs
 * the matching change on the other. Read fills a separate record first and takes it over at the
 * end.
 */
#include "records/HistoryData.h"

#include <charconv>

#include "rules/ArrayUtil.h"
#include "rules/DataError.h"

namespace daifugo {
namespace {

// The whole text has to be one decimal int32: "12a" stops early at the letter, and an empty or
// overflowing text gives an error, so each of them throws.
std::int32_t IdNumber(const std::string& decimal) {
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), id);
  if (error != std::errc() || end != decimal.data() + decimal.size()) {
    throw DataError(DataError::Kind::Format, "uniqueId=" + decimal);
  }
  return id;
}

void WriteResult(BinaryWriter& w, const RankingReportResult& result) {
  w.WriteString(result.rankingId);
  w.WriteString(result.gameId);
  w.WriteInt32(result.point);
}

RankingReportResult ReadResult(BinaryReader& r) {
  RankingReportResult result;
  result.rankingId = r.ReadString();
  result.gameId = r.ReadString();
  result.point = r.ReadInt32();
  return result;
}

void WritePlayer(BinaryWriter& w, const HistoryPlayer& player) {
  // XOR with the same key undoes itself: id 1 is stored as 0x5A3C96E0, and the XOR in ReadPlayer
  // turns that back into 1.
  w.WriteInt32(IdNumber(player.uniqueId) ^ HistoryPlayer::KEY);
  w.WriteString(player.name);
  w.WriteInt64(player.updateTime);
}

HistoryPlayer ReadPlayer(BinaryReader& r) {
  HistoryPlayer player;
  player.uniqueId = std::to_string(r.ReadInt32() ^ HistoryPlayer::KEY);
  player.name = r.ReadString();
  player.updateTime = r.ReadInt64();
  return player;
}

void WriteAudience(BinaryWriter& w, const HistoryData::Audience& audience) {
  w.WriteInt32(audience.id ^ HistoryData::Audience::KEY);
  w.WriteString(audience.name);
}

HistoryData::Audience ReadAudience(BinaryReader& r) {
  HistoryData::Audience audience;
  audience.id = r.ReadInt32() ^ HistoryData::Audience::KEY;
  audience.name = r.ReadString();
  return audience;
}

services::LobbyMode ReadMode(BinaryReader& r) {
  const std::uint8_t mode = r.ReadByte();
  // Standalone serves as the highest valid number; an enumerator with a larger value would be
  // refused here.
  if (mode > static_cast<std::uint8_t>(services::LobbyMode::Standalone)) {
    throw DataError(DataError::Kind::OutOfRange, "lastMode=" + std::to_string(mode));
  }
  return static_cast<services::LobbyMode>(mode);
}

}  // namespace

void HistoryData::Write(BinaryWriter& w) const {
  w.WriteString(gameId);
  w.WriteBool(hasResumeData);
  ArrayUtil::Write(w, playDatas, [](BinaryWriter& out, const PlayData& d) { d.Write(out); });
  ArrayUtil::Write(w, rankingReportResults, WriteResult);
  ArrayUtil::Write(w, playersHistory, WritePlayer);
  ArrayUtil::Write(w, audiences, WriteAudience);
  w.WriteByte(static_cast<std::uint8_t>(lastMode));
  // The tail has to stay last, as Read recognises it by the bytes remaining after the mode.
  w.WriteByte(kTailVersion);
  w.WriteString(password);
}

void HistoryData::Read(BinaryReader& r) {
  HistoryData next;
  next.gameId = r.ReadString();
  next.hasResumeData = r.ReadBool();
  next.playDatas = ArrayUtil::ReadList(r, [](BinaryReader& in) { return PlayData(in); });
  next.rankingReportResults = ArrayUtil::ReadList(r, ReadResult);
  next.playersHistory = ArrayUtil::ReadList(r, ReadPlayer);
  next.audiences = ArrayUtil::ReadList(r, ReadAudience);
  next.lastMode = ReadMode(r);
  // A file without the tail predates it; a later tail version starts with this one's fields.
  if (r.remaining() > 0) {
    const std::uint8_t version = r.ReadByte();
    // Version 1 and anything above it are accepted: for version 2 the password is read and
    // whatever follows stays unread.
    if (version == 0) throw DataError(DataError::Kind::OutOfRange, "tail version=0");
    next.password = r.ReadString();
  }
  *this = std::move(next);
}

}  // namespace daifugo
