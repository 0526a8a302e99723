// The bare class name of a type ("Config", "FriendsManager"): the name of a type's XML
// record, of a component singleton's scene object and of its resource template.
#pragma once

#include <string>
#include <typeinfo>

namespace daifugo {

std::string DemangledBareName(const char* mangled);

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = DemangledBareName(typeid(T).name());
  return name;
}

}  // namespace daifugo
