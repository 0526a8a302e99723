// The settings record "Config" read from its XML file: a document is taken or refused with
// std::invalid_argument, never a crash; a record read saves to a document that reads back to
// the same record (the saved text is a fixed point).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/XmlRecordReader.h"
#include "foundation/storage/XmlRecordWriter.h"

namespace daifugo::fuzz {
namespace {

void GenerateSeeds(Seeds& seeds) {
  seeds.Add(XmlRecordWriter::ToXml(Config()));
  Config changed;
  changed.sound = false;
  changed.soundBgm = 0.25f;
  changed.chat2 = Config::EnumChat::OFF;
  changed.voiceChat = Config::EnumVoiceChat::Mute;
  seeds.Add(XmlRecordWriter::ToXml(changed));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  using namespace daifugo::fuzz;
  Config config;
  try {
    XmlRecordReader::FromXml(AsText(data, size), config);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  const std::string saved = XmlRecordWriter::ToXml(config);
  Config reread;
  XmlRecordReader::FromXml(saved, reread);
  FUZZ_CHECK(XmlRecordWriter::ToXml(reread) == saved);
  return 0;
}
