// Reads a record written by XmlRecordWriter back over a record that already holds its
// defaults: fields present in the document take its values, absent ones keep theirs, and
// elements the record lacks are ignored. A value that does not parse throws
// std::invalid_argument naming the field, so the whole document counts as unreadable.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/storage/TypeName.h"
#include "foundation/storage/XmlEnumNames.h"

namespace daifugo {

class XmlRecordReader {
 public:
  explicit XmlRecordReader(pugi::xml_node root) : root_(root) {}

  void Field(std::string_view name, bool& value);
  void Field(std::string_view name, std::int32_t& value);
  void Field(std::string_view name, std::int64_t& value);
  void Field(std::string_view name, float& value);
  void Field(std::string_view name, std::string& value);

  template <class E>
  void Field(std::string_view name, E& value, XmlEnumNames<E> names) {
    const pugi::xml_node node = Child(name);
    if (!node) return;
    const auto member = XmlEnumValue(names, Trimmed(node));
    if (!member) Fail(name, node);
    value = *member;
  }

  // Reads a document of type T over `record`. Throws std::invalid_argument for a document
  // that is not well-formed, has another root element or holds an unparsable value.
  template <class T>
  static void FromXml(std::string_view xml, T& record) {
    pugi::xml_document doc;
    XmlRecordReader reader(Root(doc, xml, TypeNameOf<T>()));
    T::XmlFields(record, reader);
  }

 private:
  static pugi::xml_node Root(pugi::xml_document& doc, std::string_view xml,
                             std::string_view typeName);
  pugi::xml_node Child(std::string_view name) const;
  static std::string Trimmed(const pugi::xml_node& node);
  [[noreturn]] static void Fail(std::string_view name, const pugi::xml_node& node);

  pugi::xml_node root_;
};

}  // namespace daifugo
