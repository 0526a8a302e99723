// Binary writing and reading of single values, lists, hash sets and dictionaries. Every
// collection is an int32 count followed by its items; items are one of the twelve primitive
// types below or whatever a callback writes. The type is the declared type T (a template
// argument), so a type outside the twelve is a compile-time error rather than a lookup failure.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/OrderedDictionary.h"

namespace daifugo {

class ArrayUtil {
 public:
  // A record that writes and reads itself.
  class ReaderWriter {
   public:
    virtual ~ReaderWriter() = default;
    virtual void Read(BinaryReader& reader) = 0;
    virtual void Write(BinaryWriter& writer) const = 0;
  };

  // True for the twelve types of the primitive table, in its order.
  template <class T>
  static constexpr bool IsPrimitive =
      std::is_same_v<T, int32_t> || std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
      std::is_same_v<T, float> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int64_t> ||
      std::is_same_v<T, uint32_t> || std::is_same_v<T, double> || std::is_same_v<T, uint64_t> ||
      std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t>;

  // The fewest bytes one value of T takes; used to refuse counts the input cannot hold.
  template <class T>
  static constexpr size_t MinEncodedSize() {
    if constexpr (std::is_same_v<T, std::string>) {
      return 1;
    } else {
      return sizeof(T);
    }
  }

  // --- single values -------------------------------------------------------------------

  template <class T>
  static void Write(BinaryWriter& w, const T& value) {
    if constexpr (std::is_base_of_v<ReaderWriter, T>) {
      value.Write(w);
    } else {
      static_assert(IsPrimitive<T>, "no binary form for this type");
      WritePrimitive(w, value);
    }
  }

  template <class T>
  static T Read(BinaryReader& r) {
    static_assert(IsPrimitive<T>, "no binary form for this type");
    if constexpr (std::is_same_v<T, int32_t>) return r.ReadInt32();
    if constexpr (std::is_same_v<T, std::string>) return r.ReadString();
    if constexpr (std::is_same_v<T, bool>) return r.ReadBool();
    if constexpr (std::is_same_v<T, float>) return r.ReadFloat();
    if constexpr (std::is_same_v<T, uint8_t>) return r.ReadByte();
    if constexpr (std::is_same_v<T, int64_t>) return r.ReadInt64();
    if constexpr (std::is_same_v<T, uint32_t>) return r.ReadUInt32();
    if constexpr (std::is_same_v<T, double>) return r.ReadDouble();
    if constexpr (std::is_same_v<T, uint64_t>) return r.ReadUInt64();
    if constexpr (std::is_same_v<T, int8_t>) return r.ReadSByte();
    if constexpr (std::is_same_v<T, int16_t>) return r.ReadInt16();
    if constexpr (std::is_same_v<T, uint16_t>) return r.ReadUInt16();
  }

  template <class T>
  requires std::is_base_of_v<ReaderWriter, T> && std::default_initializable<T>
  static T ReadClass(BinaryReader& r) {
    T record;
    record.Read(r);
    return record;
  }

  // --- lists ---------------------------------------------------------------------------

  // Item callback either (writer, item) or (item); the latter writes through its own writer.
  template <class T, class ItemWriter>
  static void Write(BinaryWriter& w, const std::vector<T>& list, ItemWriter&& writeItem) {
    w.WriteInt32(static_cast<int32_t>(list.size()));
    for (const T& item : list) {
      CallWriter(w, writeItem, item);
    }
  }

  template <class T>
  static void Write(BinaryWriter& w, const std::vector<T>& list) {
    w.WriteInt32(static_cast<int32_t>(list.size()));
    for (const T& item : list) {
      Write<T>(w, item);
    }
  }

  // Item callback either (reader) or (); the latter reads through its own reader. Every item
  // is taken to need at least one byte, so a count beyond the remaining input fails at once.
  template <class ItemReader>
  static auto ReadList(BinaryReader& r, ItemReader&& readItem) {
    using T = std::remove_cvref_t<decltype(CallReader(r, readItem))>;
    std::vector<T> list;
    const int32_t count = ReadCount(r, 1);
    for (int32_t left = count; left > 0; --left) {
      list.push_back(CallReader(r, readItem));
    }
    return list;
  }

  template <class T>
  static std::vector<T> ReadList(BinaryReader& r) {
    std::vector<T> list;
    const int32_t count = ReadCount(r, MinEncodedSize<T>());
    list.reserve(static_cast<size_t>(count));
    for (int32_t left = count; left > 0; --left) {
      list.push_back(Read<T>(r));
    }
    return list;
  }

  // --- hash sets -----------------------------------------------------------------------

  template <class T>
  static void Write(BinaryWriter& w, const std::unordered_set<T>& set) {
    w.WriteInt32(static_cast<int32_t>(set.size()));
    for (const T& item : set) {
      Write<T>(w, item);
    }
  }

  // A repeated item is kept once.
  template <class T>
  static std::unordered_set<T> ReadHashSet(BinaryReader& r) {
    std::unordered_set<T> set;
    const int32_t count = ReadCount(r, MinEncodedSize<T>());
    for (int32_t left = count; left > 0; --left) {
      set.insert(Read<T>(r));
    }
    return set;
  }

  // --- dictionaries --------------------------------------------------------------------

  template <class K, class V, class KeyWriter, class ValueWriter>
  static void Write(BinaryWriter& w, const OrderedDictionary<K, V>& dic, KeyWriter&& writeKey,
                    ValueWriter&& writeValue) {
    w.WriteInt32(static_cast<int32_t>(dic.size()));
    for (const auto& [key, value] : dic) {
      CallWriter(w, writeKey, key);
      CallWriter(w, writeValue, value);
    }
  }

  template <class K, class V>
  static void Write(BinaryWriter& w, const OrderedDictionary<K, V>& dic) {
    w.WriteInt32(static_cast<int32_t>(dic.size()));
    for (const auto& [key, value] : dic) {
      Write<K>(w, key);
      Write<V>(w, value);
    }
  }

  // A repeated key is a DataError::DuplicateKey.
  template <class KeyReader, class ValueReader>
  static auto ReadDic(BinaryReader& r, KeyReader&& readKey, ValueReader&& readValue) {
    using K = std::remove_cvref_t<decltype(CallReader(r, readKey))>;
    using V = std::remove_cvref_t<decltype(CallReader(r, readValue))>;
    OrderedDictionary<K, V> dic;
    const int32_t count = ReadCount(r, 1);
    for (int32_t left = count; left > 0; --left) {
      K key = CallReader(r, readKey);
      dic.Add(key, CallReader(r, readValue));
    }
    return dic;
  }

  template <class K, class V>
  static OrderedDictionary<K, V> ReadDic(BinaryReader& r) {
    OrderedDictionary<K, V> dic;
    const int32_t count = ReadCount(r, MinEncodedSize<K>() + MinEncodedSize<V>());
    for (int32_t left = count; left > 0; --left) {
      K key = Read<K>(r);
      dic.Add(key, Read<V>(r));
    }
    return dic;
  }

  template <class K, class V>
  static OrderedDictionary<K, V> ReadDicClass(BinaryReader& r) {
    OrderedDictionary<K, V> dic;
    const int32_t count = ReadCount(r, MinEncodedSize<K>());
    for (int32_t left = count; left > 0; --left) {
      K key = Read<K>(r);
      dic.Add(key, ReadClass<V>(r));
    }
    return dic;
  }

  // --- debug texts ---------------------------------------------------------------------

  template <class T>
  static std::string ToString(const std::vector<T>& list,
                              const std::function<std::string(const T&)>& converter = nullptr) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += ',';
      text += converter ? converter(list[i]) : ToText<T>(list[i]);
    }
    return text;
  }

  template <class K, class V>
  static std::string ToString(const OrderedDictionary<K, V>& dic,
                              const std::function<std::string(const V&)>& converter = nullptr) {
    std::string text;
    bool first = true;
    for (const auto& [key, value] : dic) {
      if (!first) text += ',';
      first = false;
      text += ToText<K>(key);
      text += '=';
      text += converter ? converter(value) : ToText<V>(value);
    }
    return text;
  }

  // A value's own text form: digits for numbers, True/False for booleans, texts as they are.
  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      return value;
    } else if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(
          static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(value));
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }

 private:
  template <class T>
  static void WritePrimitive(BinaryWriter& w, const T& v) {
    if constexpr (std::is_same_v<T, int32_t>) w.WriteInt32(v);
    if constexpr (std::is_same_v<T, std::string>) w.WriteString(v);
    if constexpr (std::is_same_v<T, bool>) w.WriteBool(v);
    if constexpr (std::is_same_v<T, float>) w.WriteFloat(v);
    if constexpr (std::is_same_v<T, uint8_t>) w.WriteByte(v);
    if constexpr (std::is_same_v<T, int64_t>) w.WriteInt64(v);
    if constexpr (std::is_same_v<T, uint32_t>) w.WriteUInt32(v);
    if constexpr (std::is_same_v<T, double>) w.WriteDouble(v);
    if constexpr (std::is_same_v<T, uint64_t>) w.WriteUInt64(v);
    if constexpr (std::is_same_v<T, int8_t>) w.WriteSByte(v);
    if constexpr (std::is_same_v<T, int16_t>) w.WriteInt16(v);
    if constexpr (std::is_same_v<T, uint16_t>) w.WriteUInt16(v);
  }

  // The count of a collection; zero or less is an empty collection. A count whose items
  // cannot fit in the remaining input is refused before anything is allocated.
  static int32_t ReadCount(BinaryReader& r, size_t minItemSize) {
    const int32_t count = r.ReadInt32();
    if (count <= 0) return 0;
    if (static_cast<size_t>(count) > r.remaining() / minItemSize) {
      throw DataError::EndOfData();
    }
    return count;
  }

  template <class Fn, class T>
  static void CallWriter(BinaryWriter& w, Fn& fn, const T& item) {
    if constexpr (std::is_invocable_v<Fn&, BinaryWriter&, const T&>) {
      fn(w, item);
    } else {
      fn(item);
    }
  }

  template <class Fn>
  static decltype(auto) CallReader(BinaryReader& r, Fn& fn) {
    if constexpr (std::is_invocable_v<Fn&, BinaryReader&>) {
      return fn(r);
    } else {
      return fn();
    }
  }
};

}  // namespace daifugo
