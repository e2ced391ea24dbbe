/*
 * Holds one fault per path in a map under one mutex. Each arriving request takes its fault by
 * exact path first and by "*" second, and taking is also what uses up a limited fault.
 */
#include "devserver/FaultTable.h"

#include <nlohmann/json.hpp>

namespace devserver {

void FaultTable::set(const std::string& path, const Fault& fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fault.active() && fault.times != 0) faults_[path] = fault;
  else faults_.erase(path);
}

void FaultTable::clear(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.erase(path);
}

void FaultTable::clearAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

Fault FaultTable::take(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faults_.find(path);
  if (it == faults_.end()) it = faults_.find("*");
  if (it == faults_.end()) return Fault{};
  // Copied before the count drops, because the erase would destroy it. With times 2 the first take
  // leaves 1 and the second removes the entry; requests that fall back to "*" share its one count.
  Fault f = it->second;
  if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
  return f;
}

std::string FaultTable::toJson() const {
  std::lock_guard<std::mutex> lock(mutex_);
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [path, fault] : faults_) j[path] = fault.toJson();
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace devserver
