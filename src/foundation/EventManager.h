#pragma once
// A small publish-and-subscribe bus keyed by EventKey. Listeners register operations (a
// registration table per listening class); Push calls every operation of the key in order.
// Main thread only; an operation must not change the listener list of the key being pushed.
#include <any>
#include <map>
#include <utility>
#include <vector>

#include "foundation/EventKey.h"
#include "foundation/Singleton.h"

using EventArgs = std::vector<std::any>;

// An operation of a listening class: identity is the function, the listener is passed in.
using EventOperation = void (*)(void* listener, const EventArgs& args);

struct EventBinding {
  EventKey key;
  EventOperation operation;
};

class EventManager : public Singleton<EventManager> {
 public:
  using ListenerList = std::vector<std::pair<void*, std::vector<EventOperation>>>;  // in registration order
  std::map<EventKey, ListenerList> dic;

  void Listen(EventKey key, void* listener, EventOperation op);
  // Removes the first occurrence; empty lists and maps stay.
  void Remove(EventKey key, void* listener, EventOperation op);
  // An exception thrown by an operation stops the push and reaches the caller.
  void Push(EventKey key, const EventArgs& arguments);
};

// Base of event payloads; the key comes from the concrete payload class.
struct EventData {
  explicit EventData(EventKey m) : message(m) {}
  virtual ~EventData() = default;
  EventKey message;
};
