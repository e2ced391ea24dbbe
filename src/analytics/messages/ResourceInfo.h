#pragma once
// The key under which resource events are summed: level, direction, item type, item id, currency.
// Equal when all five are equal (texts by exact bytes). Hash, in 32-bit wrap-around arithmetic:
// MaxPassedLevel * 397 ^ FlowType, then for ItemType, ItemId, Currency in that order: * 397 ^ the
// text's hash. ResourceInfoView is the same key over borrowed texts, so a lookup needs no copy.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analytics/messages/OrvexTypes.h"

namespace orvex {

struct ResourceInfoView {
  int MaxPassedLevel = 0;
  FlowType Flow = FlowType::Source;
  std::string_view ItemType;
  std::string_view ItemId;
  std::string_view Currency;
};

struct ResourceInfo {
  int MaxPassedLevel = 0;
  FlowType Flow = FlowType::Source;
  std::string ItemType;
  std::string ItemId;
  std::string Currency;

  ResourceInfoView View() const { return {MaxPassedLevel, Flow, ItemType, ItemId, Currency}; }
  std::int32_t GetHashCode() const;
  friend bool operator==(const ResourceInfo& a, const ResourceInfo& b) = default;
};

// The 32-bit hash of the key (see above); a text's own hash is its std::hash, cut to 32 bits.
std::int32_t ResourceInfoHash(const ResourceInfoView& key);

// Transparent hash and equality for maps keyed by ResourceInfo and looked up by either form.
struct ResourceInfoHasher {
  using is_transparent = void;
  std::size_t operator()(const ResourceInfo& k) const { return static_cast<std::uint32_t>(ResourceInfoHash(k.View())); }
  std::size_t operator()(const ResourceInfoView& k) const { return static_cast<std::uint32_t>(ResourceInfoHash(k)); }
};
struct ResourceInfoEqual {
  using is_transparent = void;
  static bool Same(const ResourceInfoView& a, const ResourceInfoView& b) {
    return a.MaxPassedLevel == b.MaxPassedLevel && a.Flow == b.Flow && a.ItemType == b.ItemType &&
           a.ItemId == b.ItemId && a.Currency == b.Currency;
  }
  bool operator()(const ResourceInfo& a, const ResourceInfo& b) const { return a == b; }
  bool operator()(const ResourceInfo& a, const ResourceInfoView& b) const { return Same(a.View(), b); }
  bool operator()(const ResourceInfoView& a, const ResourceInfo& b) const { return Same(a, b.View()); }
};

}  // namespace orvex

template <>
struct std::hash<orvex::ResourceInfo> {
  std::size_t operator()(const orvex::ResourceInfo& k) const { return orvex::ResourceInfoHasher{}(k); }
};
