/*
 * Keeps, per key, an ordered list of listeners with their operations, and runs them synchronously
 * on Push.
 */
#include "foundation/EventManager.h"

#include <algorithm>

void EventManager::Listen(EventKey key, void* listener, EventOperation op) {
  ListenerList& list = dic[key];
  auto it = std::find_if(list.begin(), list.end(), [listener](auto& e) { return e.first == listener; });
  if (it == list.end()) {
    list.emplace_back(listener, std::vector<EventOperation>{});
    it = list.end() - 1;
  }
  // Not checked for duplicates: an operation registered twice runs twice per Push and needs two
  // Remove calls.
  it->second.push_back(op);
}

void EventManager::Remove(EventKey key, void* listener, EventOperation op) {
  auto k = dic.find(key);
  if (k == dic.end()) return;
  auto it = std::find_if(k->second.begin(), k->second.end(), [listener](auto& e) { return e.first == listener; });
  if (it == k->second.end()) return;
  auto op_it = std::find(it->second.begin(), it->second.end(), op);
  // The listener's entry stays even without operations, so one that registers again keeps its old
  // place in the push order.
  if (op_it != it->second.end()) it->second.erase(op_it);
}

void EventManager::Push(EventKey key, const EventArgs& arguments) {
  auto k = dic.find(key);
  if (k == dic.end()) return;
  for (auto& [listener, ops] : k->second)
    for (EventOperation op : ops) op(listener, arguments);
}
