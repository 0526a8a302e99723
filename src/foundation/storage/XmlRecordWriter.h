// Writes a record's public fields as an XML document: the root element named after the
// type, one child per field in declaration order, values as text (booleans true/false,
// numbers culture-invariant, enumerations by member name).
//
// A record describes its fields once, for both directions:
//   template <class Self, class Fields> static void XmlFields(Self& self, Fields& f) {
//     f.Field("sound", self.sound); f.Field("chat2", self.chat2, kChatNames); ... }
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/storage/TypeName.h"
#include "foundation/storage/XmlEnumNames.h"

namespace daifugo {

class XmlRecordWriter {
 public:
  explicit XmlRecordWriter(pugi::xml_node root) : root_(root) {}

  void Field(std::string_view name, const bool& value);
  void Field(std::string_view name, const std::int32_t& value);
  void Field(std::string_view name, const std::int64_t& value);
  void Field(std::string_view name, const float& value);
  void Field(std::string_view name, const std::string& value);

  template <class E>
  void Field(std::string_view name, const E& value, XmlEnumNames<E> names) {
    const auto text = XmlEnumName(names, value);
    if (!text) {
      throw std::invalid_argument("no member name for value " +
                                  std::to_string(static_cast<long long>(value)) + " of " +
                                  std::string(name));
    }
    Text(name, *text);
  }

  // The UTF-8 document of a record of type T (TypeNameOf<T>(), T::XmlFields).
  template <class T>
  static std::string ToXml(const T& record) {
    pugi::xml_document doc;
    XmlRecordWriter writer(doc.append_child(TypeNameOf<T>().c_str()));
    T::XmlFields(record, writer);
    return Serialize(doc);
  }

 private:
  void Text(std::string_view name, std::string_view text);
  static std::string Serialize(const pugi::xml_document& doc);

  pugi::xml_node root_;
};

}  // namespace daifugo
