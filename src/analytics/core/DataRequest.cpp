/*
 * Makes random request identities and prints them in the usual GUID layout.
 */
#include "analytics/core/DataRequest.h"

#include <cstdio>
#include <random>

namespace orvex {

DataRequest::Guid DataRequest::Guid::NewGuid() {
  // One engine per thread, seeded once, so concurrent callers need no lock.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  Guid g{engine(), engine()};
  // Version 4, variant 1, as random GUIDs are marked.
  g.high = (g.high & ~0xF000ull) | 0x4000ull;
  // Sets the top two bits to 10, so the fourth printed group starts with 8, 9, a or b.
  g.low = (g.low & ~(0xC000ull << 48)) | (0x8000ull << 48);
  return g;
}

std::string DataRequest::Guid::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08llx-%04llx-%04llx-%04llx-%012llx", static_cast<unsigned long long>(high >> 32),
                static_cast<unsigned long long>((high >> 16) & 0xFFFF), static_cast<unsigned long long>(high & 0xFFFF),
                static_cast<unsigned long long>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return buf;
}

}  // namespace orvex
