/*
 * Ties event subscriptions to a component's enabled state by walking its binding table and adding
 * or removing each entry in EventManager.
 */
#include "foundation/EventBehaviour.h"

#include "foundation/EventManager.h"

const std::vector<EventBinding>& EventBehaviour::eventTable() const {
  static const std::vector<EventBinding> none;
  return none;
}

// Listeners are passed as the most-derived object, so an operation casts back to its own class.
void EventBehaviour::OnEnable() { registerEventTable(dynamic_cast<void*>(this), eventTable()); }
// Remove matches listener and operation by address, so this has to pass the same most-derived
// pointer and table entries as OnEnable.
void EventBehaviour::OnDisable() { unregisterEventTable(dynamic_cast<void*>(this), eventTable()); }

void registerEventTable(void* listener, const std::vector<EventBinding>& table) {
  if (table.empty()) return;
  for (const EventBinding& b : table) EventManager::Instance().Listen(b.key, listener, b.operation);
}

void unregisterEventTable(void* listener, const std::vector<EventBinding>& table) {
  if (table.empty()) return;
  for (const EventBinding& b : table) EventManager::Instance().Remove(b.key, listener, b.operation);
}
