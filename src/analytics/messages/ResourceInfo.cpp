/*
 * Folds the five key fields into one 32-bit hash over borrowed texts; the owning key hashes
 * through its view, so both forms of a key give the same value.
 */
#include "analytics/messages/ResourceInfo.h"

namespace orvex {

namespace {
std::uint32_t TextHash(std::string_view text) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text)); }
}  // namespace

std::int32_t ResourceInfoHash(const ResourceInfoView& key) {
  // Unsigned, so overflow wraps; signed overflow would be undefined.
  std::uint32_t h = static_cast<std::uint32_t>(key.MaxPassedLevel) * 397u;
  h ^= static_cast<std::uint32_t>(key.Flow);
  h = h * 397u ^ TextHash(key.ItemType);
  h = h * 397u ^ TextHash(key.ItemId);
  h = h * 397u ^ TextHash(key.Currency);
  return static_cast<std::int32_t>(h);
}

std::int32_t ResourceInfo::GetHashCode() const { return ResourceInfoHash(View()); }

}  // namespace orvex
