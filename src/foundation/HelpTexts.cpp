/*
 * Loads two parallel lists from XML and finds a text by the position of its key. FromXml goes
 * through the constructor that compares the lengths, so GetText can use a key's index in texts_
 * without a check.
 */
#include "foundation/HelpTexts.h"

#include <pugixml.hpp>
#include <stdexcept>

namespace daifugo {
namespace {

std::vector<std::string> ReadList(const pugi::xml_node& root, const char* name) {
  const pugi::xml_node list = root.child(name);
  if (!list) throw std::invalid_argument(std::string("HelpTexts: missing list ") + name);
  std::vector<std::string> items;
  // An empty element still adds an empty string, which keeps later indexes in step with the other
  // list.
  for (const pugi::xml_node& item : list.children("string")) items.emplace_back(item.text().get());
  return items;
}

}  // namespace

HelpTexts::HelpTexts(std::vector<std::string> keys, std::vector<std::string> texts)
    : keys_(std::move(keys)), texts_(std::move(texts)) {
  // Compares the members, since the parameters have been moved from by now.
  if (keys_.size() != texts_.size()) {
    throw std::invalid_argument("HelpTexts: keys=" + std::to_string(keys_.size()) +
                                " texts=" + std::to_string(texts_.size()));
  }
}

HelpTexts HelpTexts::FromXml(std::string_view xml) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) throw std::invalid_argument(std::string("HelpTexts: ") + parsed.description());
  const pugi::xml_node root = doc.child("HelpTexts");
  if (!root) throw std::invalid_argument("HelpTexts: missing root element");
  return HelpTexts(ReadList(root, "keys"), ReadList(root, "texts"));
}

const std::string& HelpTexts::GetText(std::string_view key) const {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return texts_[i];
  }
  throw std::out_of_range("key not found! key=" + std::string(key));
}

}  // namespace daifugo
