#pragma once
// A typed publish-and-subscribe channel: any struct is an event type, and a subscriber names the
// type it wants. Handlers run synchronously, in subscription order, on the publishing thread (the
// main thread). A handler may subscribe or unsubscribe during a publish: the publish works on the
// list as it was when it began, and skips a handler that was removed meanwhile.
//
// subscribe returns a Subscription that unsubscribes when destroyed, so a component that keeps its
// subscriptions as members stops listening when it goes; it may outlive the channel.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

class EventChannel {
  struct Entry {
    uint64_t id;
    std::shared_ptr<std::function<void(void*)>> call;
  };
  struct State {
    std::unordered_map<std::type_index, std::vector<Entry>> lists;
    uint64_t next = 1;
  };

 public:
  class Subscription {
   public:
    Subscription() = default;
    Subscription(std::weak_ptr<State> s, std::type_index t, uint64_t id) : state_(std::move(s)), type_(t), id_(id) {}
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        reset();
        state_ = std::move(o.state_);
        type_ = o.type_;
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
      if (auto s = state_.lock(); s && id_) {
        auto& list = s->lists[type_];
        list.erase(std::remove_if(list.begin(), list.end(), [this](const Entry& e) { return e.id == id_; }), list.end());
      }
      state_.reset();
      id_ = 0;
    }

   private:
    std::weak_ptr<State> state_;
    std::type_index type_ = typeid(void);
    uint64_t id_ = 0;
  };

  template <class E>
  [[nodiscard]] Subscription subscribe(std::function<void(E&)> handler) {
    const uint64_t id = state_->next++;
    auto call = std::make_shared<std::function<void(void*)>>([h = std::move(handler)](void* e) { h(*static_cast<E*>(e)); });
    state_->lists[typeid(E)].push_back({id, std::move(call)});
    return Subscription(state_, typeid(E), id);
  }

  // Handlers receive the event by reference: a request event may carry a field that a handler
  // fills in (the object it opened, whether it handled the event).
  template <class E>
  void publish(E& event) {
    auto it = state_->lists.find(typeid(E));
    if (it == state_->lists.end()) return;
    const std::vector<Entry> snapshot = it->second;
    for (const Entry& e : snapshot) {
      const auto& live = state_->lists[typeid(E)];
      bool still = std::any_of(live.begin(), live.end(), [&e](const Entry& x) { return x.id == e.id; });
      if (still) (*e.call)(&event);
    }
  }
  template <class E>
  void publish(E&& event) {
    E copy = std::move(event);
    publish(copy);
  }

  template <class E>
  size_t subscribers() const {
    auto it = state_->lists.find(typeid(E));
    return it == state_->lists.end() ? 0 : it->second.size();
  }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
