/*
 * Turns the text of one XML record into typed field values. FromXml has Root parse the document
 * and check its root element, then the record's XmlFields calls Field for its members, each call
 * looking up a child by name. A missing child leaves the default, while a bad value ends the whole
 * read through Fail. Fields read before that throw are already overwritten, so the record is then
 * a mix.
 */
#include "foundation/storage/XmlRecordReader.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace daifugo {
namespace {

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// True only when the entire text is one number in range: "12abc" stops short of end, and an empty
// text is an error.
template <class N>
bool ParseNumber(const std::string& text, N& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars takes a minus sign but no leading plus, so "+5" is parsed from the 5.
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && begin != end;
}

}  // namespace

// The returned node points into doc, so doc must outlive it and the reader built on it.
pugi::xml_node XmlRecordReader::Root(pugi::xml_document& doc, std::string_view xml,
                                     std::string_view typeName) {
  const pugi::xml_parse_result parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) throw std::invalid_argument(std::string("xml: ") + parsed.description());
  const pugi::xml_node root = doc.document_element();
  if (!root || typeName != root.name()) {
    throw std::invalid_argument("xml: root element is not " + std::string(typeName));
  }
  return root;
}

pugi::xml_node XmlRecordReader::Child(std::string_view name) const {
  // The copy supplies the terminating null pugixml needs; of several children with this name, the
  // first counts.
  return root_.child(std::string(name).c_str());
}

std::string XmlRecordReader::Trimmed(const pugi::xml_node& node) {
  std::string text = node.text().get();
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsXmlSpace(text[begin])) ++begin;
  while (end > begin && IsXmlSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void XmlRecordReader::Fail(std::string_view name, const pugi::xml_node& node) {
  throw std::invalid_argument("xml: bad value of " + std::string(name) + ": \"" +
                              node.text().get() + "\"");
}

void XmlRecordReader::Field(std::string_view name, bool& value) {
  const pugi::xml_node node = Child(name);
  if (!node) return;
  const std::string text = Trimmed(node);
  if (text == "true" || text == "1") {
    value = true;
  } else if (text == "false" || text == "0") {
    value = false;
  } else {
    Fail(name, node);
  }
}

void XmlRecordReader::Field(std::string_view name, std::int32_t& value) {
  const pugi::xml_node node = Child(name);
  if (!node) return;
  if (!ParseNumber(Trimmed(node), value)) Fail(name, node);
}

void XmlRecordReader::Field(std::string_view name, std::int64_t& value) {
  const pugi::xml_node node = Child(name);
  if (!node) return;
  if (!ParseNumber(Trimmed(node), value)) Fail(name, node);
}

void XmlRecordReader::Field(std::string_view name, float& value) {
  const pugi::xml_node node = Child(name);
  if (!node) return;
  float parsed = 0;
  // A volume of NaN or infinity would poison every mix it reaches; treat it as damage.
  if (!ParseNumber(Trimmed(node), parsed) || !std::isfinite(parsed)) Fail(name, node);
  value = parsed;
}

void XmlRecordReader::Field(std::string_view name, std::string& value) {
  const pugi::xml_node node = Child(name);
  if (!node) return;
  // Not trimmed, unlike the other types; a present but empty element replaces the default with an
  // empty string.
  value = node.text().get();
}

}  // namespace daifugo
