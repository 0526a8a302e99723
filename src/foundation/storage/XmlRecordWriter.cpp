/*
 * Builds a record's XML tree and prints it: ToXml adds the root element, XmlFields calls Field for
 * the members, each overload hands its text to Text, and Serialize writes out the finished tree.
 */
#include "foundation/storage/XmlRecordWriter.h"

#include <charconv>
#include <sstream>

namespace daifugo {

void XmlRecordWriter::Text(std::string_view name, std::string_view text) {
  pugi::xml_node node = root_.append_child(std::string(name).c_str());
  node.text().set(std::string(text).c_str());
}

void XmlRecordWriter::Field(std::string_view name, const bool& value) {
  Text(name, value ? "true" : "false");
}

void XmlRecordWriter::Field(std::string_view name, const std::int32_t& value) {
  Text(name, std::to_string(value));
}

void XmlRecordWriter::Field(std::string_view name, const std::int64_t& value) {
  Text(name, std::to_string(value));
}

void XmlRecordWriter::Field(std::string_view name, const float& value) {
  char buffer[32];
  // to_chars gives the shortest text that reads back as the same float, such as 0.1, and adds no
  // terminating null, so the length comes from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  Text(name, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void XmlRecordWriter::Field(std::string_view name, const std::string& value) {
  Text(name, value);
}

std::string XmlRecordWriter::Serialize(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace daifugo
