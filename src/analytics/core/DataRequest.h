#pragma once
// A settings-store request from a thread other than the main thread, carried out by
// OrvexPlayerPrefUtils on the main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace orvex {

enum class Request { Save = 0, Get = 1, Delete = 2 };

class DataRequest {
 public:
  // A random 128-bit identity.
  struct Guid {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    static Guid NewGuid();
    std::string ToString() const;  // 8-4-4-4-12 hex digits
    bool operator==(const Guid&) const = default;
  };

  DataRequest(std::string key, std::string value, orvex::Request request, std::function<void()> callBack)
      : Id(Guid::NewGuid()), Key(std::move(key)), Value(std::move(value)), Request(request), CallBack(std::move(callBack)) {}

  Guid Id;
  std::string Key;    // without the prefix
  std::string Value;  // the JSON text (save requests only)
  orvex::Request Request;
  std::function<void()> CallBack;  // main thread, after the request was carried out; may be empty

  // Identity is the Id alone.
  bool operator==(const DataRequest& other) const { return Id == other.Id; }
};

}  // namespace orvex

template <>
struct std::hash<orvex::DataRequest> {
  std::size_t operator()(const orvex::DataRequest& r) const noexcept {
    return std::hash<std::uint64_t>()(r.Id.high) ^ (std::hash<std::uint64_t>()(r.Id.low) * 31);
  }
};
