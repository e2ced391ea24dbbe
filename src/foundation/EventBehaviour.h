#pragma once
// Automatic event registration. A listening class lists its operations in a registration table:
//   static const std::vector<EventBinding>& EventTable();   (for EventClass<T>, T's static)
//   const std::vector<EventBinding>& eventTable() const override;  (for EventBehaviour)
// A component listens exactly while it is enabled; a plain object from construction to destruction.
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/EventKey.h"

struct EventBinding;

class EventBehaviour : public engine::Component {
 public:
  virtual const std::vector<EventBinding>& eventTable() const;
  // Subclasses that override these must call the base.
  void OnEnable() override;
  void OnDisable() override;
};

void registerEventTable(void* listener, const std::vector<EventBinding>& table);
void unregisterEventTable(void* listener, const std::vector<EventBinding>& table);

template <class T>
class EventClass {
 public:
  EventClass() {
    if constexpr (requires { T::EventTable(); }) registerEventTable(static_cast<T*>(this), T::EventTable());
  }
  ~EventClass() {
    if constexpr (requires { T::EventTable(); }) unregisterEventTable(static_cast<T*>(this), T::EventTable());
  }
  EventClass(const EventClass&) = delete;
  EventClass& operator=(const EventClass&) = delete;
};
