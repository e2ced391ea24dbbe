/*
 * Runs tweens frame by frame and builds the ready-made kinds for transforms, UI and plain values.
 * A builder makes a Tween subclass, and addTo() gives it a duration, key and link and hands it to
 * the engine's TweenManager. It waits in pending_ until the next update() moves it to active_;
 * there advance() turns time into a loop position, applyAt() eases it and the subclass's apply()
 * writes the value. A kill marks the tween, and the manager releases it in a separate step.
 * byTarget_ indexes tweens by key with bare pointers, so a pointer must leave it before its tween
 * is released.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// ---- Tween ----

void Tween::applyAt(double pos) {
  float t = duration > 0 ? static_cast<float>(pos / duration) : 1.0f;
  // Under Yoyo, with one loop done and t at 0.25, the curve is sampled at 0.75, so the way back
  // retraces the way out.
  bool backwards = loopType == LoopType::Yoyo && (completedLoops_ % 2 == 1);
  float eased = evaluateEase(easeType, backwards ? 1.0f - t : t);
  apply(eased, loopType == LoopType::Incremental ? completedLoops_ : 0);
}

// Returns false once the tween is dead. One long step can finish several loops: with duration 1
// and endless loops, a position of 2.5 applies the end twice and then 0.5, yet onUpdateFn runs
// once.
bool Tween::advance(double dt) {
  if (killed_) return false;
  if (link && !link->alive) {
    killed_ = true;
    return false;
  }
  if (!started_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kTimeEpsilon < delay) return true;
    // Time beyond the delay is kept: with delay 0.5 and two steps of 0.3, the tween starts with a
    // step of 0.1.
    dt = std::max(0.0, delayElapsed_ - delay);
    started_ = true;
    // The start value is read after the delay and once for all loops. onStartFn runs later, so
    // what it changes does not move the start.
    capture();
    if (onStartFn) onStartFn();
    if (killed_) return false;
  }
  position_ += dt;
  for (;;) {
    if (position_ + kTimeEpsilon >= duration) {
      double carry = position_ - duration;
      position_ = duration;
      applyAt(duration);
      // Counted only after the end is applied, since applyAt() takes direction and offset from the
      // count.
      ++completedLoops_;
      if (loops >= 0 && completedLoops_ >= loops) {
        if (onUpdateFn) onUpdateFn();
        // Set before the callback, so a kill() from inside onCompleteFn does nothing.
        killed_ = true;
        if (onCompleteFn) onCompleteFn();
        return false;
      }
      if (duration <= 0) {  // an endless zero-length loop advances one loop per frame
        // With no length the end test stays true, so continuing would never leave this loop.
        position_ = 0;
        break;
      }
      position_ = std::max(0.0, carry);
      continue;
    }
    applyAt(position_);
    break;
  }
  if (onUpdateFn) onUpdateFn();
  return !killed_;
}

// Without complete, the value stays where it is and no callback runs. With it, onCompleteFn runs,
// but neither onStartFn nor onUpdateFn.
void Tween::kill(bool complete) {
  if (killed_) return;
  if (complete) {
    if (!started_) {
      started_ = true;
      capture();
    }
    // Steps to the last loop so that its direction or offset applies: four Yoyo loops give 3,
    // which is odd, so the eased value is that of the start. An endless tween finishes the loop it
    // is in.
    if (loops >= 0) completedLoops_ = std::max(0, loops - 1);
    applyAt(duration);
    killed_ = true;
    if (onCompleteFn) onCompleteFn();
    return;
  }
  killed_ = true;
}

// Once a manager holds the tween, a new key must also move it within byTarget_; before that, add()
// does the indexing.
void Tween::setTarget(const void* key) {
  if (manager_) {
    manager_->retarget(this, key);
  } else {
    target_ = key;
  }
}

// ---- manager ----

TweenManager::~TweenManager() {
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list) {
      t->manager_ = nullptr;
      t->indexed_ = false;
    }
}

// Keeps each key's list in rising seq_ order. Keyless tweens are left out, so questions about a
// null key need a walk over both lists.
void TweenManager::index(Tween* t) {
  if (!t->target_ || t->indexed_) return;
  auto& list = byTarget_[t->target_];
  // Almost always the newest; a key given to an older tween goes to its place in adding order.
  auto at = list.end();
  while (at != list.begin() && (*(at - 1))->seq_ > t->seq_) --at;
  list.insert(at, t);
  t->indexed_ = true;
}

void TweenManager::unindex(Tween* t) {
  if (!t->indexed_) return;
  t->indexed_ = false;
  auto it = byTarget_.find(t->target_);
  if (it != byTarget_.end()) std::erase(it->second, t);  // an emptied list stays for the key's next tween
}

void TweenManager::retarget(Tween* t, const void* key) {
  // Must come before the new key is stored, because unindex() finds the list by target_.
  unindex(t);
  t->target_ = key;
  if (!t->killed()) index(t);
}

// A tween added by a callback during update() waits in pending_, so active_ does not grow under
// the loop, and first advances in the next update.
TweenRef TweenManager::add(std::shared_ptr<Tween> t) {
  t->manager_ = this;
  t->seq_ = nextSeq_++;
  index(t.get());
  pending_.push_back(t);
  return TweenRef(std::move(t));
}

// Unindexes each tween before the list gives up its share of it; the bare pointer in byTarget_
// could otherwise dangle.
void TweenManager::dropKilled(std::vector<std::shared_ptr<Tween>>& list) {
  std::erase_if(list, [this](const std::shared_ptr<Tween>& t) {
    if (!t->killed()) return false;
    unindex(t.get());
    t->manager_ = nullptr;
    return true;
  });
}

// Must not run while update() walks active_, since erasing shifts positions. With 10 active
// tweens, emptied lists go once byTarget_ holds more than 84 keys.
void TweenManager::sweep() {
  dropKilled(active_);
  // Keys come back (a unit restarts its tweens on every blow), so emptied lists are kept, and
  // dropped only once they outnumber the tweens by far.
  if (byTarget_.size() > 2 * active_.size() + 64)
    std::erase_if(byTarget_, [](const auto& entry) { return entry.second.empty(); });
}

void TweenManager::update(double scaledDt, double unscaledDt) {
  active_.insert(active_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  updating_ = true;
  advanced_ = 0;
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = active_[i].get();
    if (t->killed()) continue;
    double dt = t->unscaled ? unscaledDt : scaledDt;
    t->advance(dt);
    advanced_ += dt > 0 && t->started() && t->changesValue();  // past its delay: its value changed
  }
  updating_ = false;
  sweep();
}

int TweenManager::kill(const void* key, bool complete) {
  // Completing runs callbacks in list order, and a null key is shared by every keyless tween:
  // those take the walk over the lists.
  if (complete || !key) return killByScan(key, complete);
  auto it = byTarget_.find(key);
  if (it == byTarget_.end()) return 0;
  int n = 0;
  // kill(false) runs no callbacks, so this list cannot change during the walk. indexed_ is cleared
  // by hand because unindex() would erase from the same list.
  for (Tween* t : it->second) {
    if (!t->killed()) {
      t->kill(false);
      ++n;
    }
    t->indexed_ = false;
  }
  it->second.clear();
  // Killed tweens leave the lists at the next update, which skips them until then.
  return n;
}

// Active tweens go first, so a tween with the same key that one of their completion callbacks adds
// is in pending_ for the second walk and is killed too.
int TweenManager::killByScan(const void* key, bool complete) {
  int n = 0;
  auto killIn = [&](std::vector<std::shared_ptr<Tween>>& list) {
    auto onKey = [&](const std::shared_ptr<Tween>& t) { return !t->killed() && t->target_ == key; };
    if (std::none_of(list.begin(), list.end(), onKey)) return;
    // Completing may run callbacks that add tweens; walk a copy.
    auto copy = list;
    for (auto& t : copy)
      if (!t->killed() && t->target_ == key) {
        t->kill(complete);
        ++n;
      }
  };
  killIn(active_);
  killIn(pending_);
  // Inside update() the active list is left to the sweep at its end; pending_ is not being walked
  // there, so it can shrink at once.
  if (!updating_) sweep();
  dropKilled(pending_);
  return n;
}

// Runs no callbacks. During update() the active tweens stay listed until its sweep, where the
// cleared indexed_ makes unindex() do nothing.
void TweenManager::killAll() {
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list) {
      t->kill(false);
      t->indexed_ = false;
    }
  byTarget_.clear();
  for (auto& t : pending_) t->manager_ = nullptr;
  pending_.clear();
  if (!updating_) {
    for (auto& t : active_) t->manager_ = nullptr;
    active_.clear();
  }
}

bool TweenManager::isTweening(const void* key) const {
  if (key) {
    auto it = byTarget_.find(key);
    if (it == byTarget_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const Tween* t) { return !t->killed(); });
  }
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (!t->killed() && !t->target_) return true;
  return false;
}

size_t TweenManager::count() const {
  size_t n = 0;
  for (auto& t : active_) n += !t->killed();
  for (auto& t : pending_) n += !t->killed();
  return n;
}

// ---- builders ----

namespace {

// t may lie outside 0 to 1 on back and elastic curves, and the numeric branches extrapolate.
// Integers round to the nearest, halves away from zero: 0 to 5 at 0.5 gives 2.5, hence 3.
template <class T>
T lerpValue(const T& a, const T& b, float t) {
  if constexpr (std::is_integral_v<T>) {
    long double v = static_cast<long double>(a) + (static_cast<long double>(b) - static_cast<long double>(a)) * t;
    return static_cast<T>(std::llround(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return a + (b - a) * static_cast<T>(t);
  } else {
    return T::lerpUnclamped(a, b, t);
  }
}

template <class T>
T addValue(const T& a, const T& d, int times) {
  if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<T>(a + d * times);
  } else if constexpr (std::is_same_v<T, Color>) {
    return Color{a.r + d.r * times, a.g + d.g * times, a.b + d.b * times, a.a + d.a * times};
  } else {
    return a + d * static_cast<float>(times);
  }
}

template <class T>
T subValue(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Color>) {
    return Color{a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
  } else {
    return static_cast<T>(a - b);
  }
}

template <class T>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<T()> g, std::function<void(T)> s, T end) : get_(std::move(g)), set_(std::move(s)), end_(end) {}

 protected:
  void capture() override { from_ = get_(); }
  // Incremental loops shift both ends by the whole change: from 10 to 15 with two loops done, a is
  // 20 and b is 25, so eased 0.5 gives 22.5.
  void apply(float eased, int loopIndex) override {
    T change = subValue(end_, from_);
    T a = loopIndex ? addValue(from_, change, loopIndex) : from_;
    T b = loopIndex ? addValue(end_, change, loopIndex) : end_;
    set_(lerpValue(a, b, eased));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_{};
  T end_;
};

class RotateTween : public Tween {
 public:
  RotateTween(Transform& t, Quat end, bool local) : t_(t), end_(end), local_(local) {}

 protected:
  void capture() override { from_ = local_ ? t_.localRotation() : t_.rotation(); }
  void apply(float eased, int) override {
    Quat q = Quat::slerpUnclamped(from_, end_, eased);
    local_ ? t_.setLocalRotation(q) : t_.setRotation(q);
  }

 private:
  Transform& t_;
  Quat from_, end_;
  bool local_;
};

class RotateByTween : public Tween {
 public:
  RotateByTween(Transform& t, Vec3 delta) : t_(t), delta_(delta) {}

 protected:
  void capture() override { from_ = t_.localRotation(); }
  void apply(float eased, int loopIndex) override {
    // Scales angles instead of blending two end rotations, so a full turn sweeps all the way
    // round. A delta of 90 at loop index 2 and eased 0.5 gives 225.
    Vec3 d = delta_ * (eased + static_cast<float>(loopIndex));
    t_.setLocalRotation(from_ * Quat::euler(d));
  }

 private:
  Transform& t_;
  Vec3 delta_;
  Quat from_;
};

class JumpTween : public Tween {
 public:
  JumpTween(Transform& t, Vec3 end, float power, int jumps, bool local)
      : t_(t), end_(end), power_(power), jumps_(std::max(1, jumps)), local_(local) {}

 protected:
  void capture() override { from_ = local_ ? t_.localPosition() : t_.position(); }
  void apply(float eased, int) override {
    Vec3 p = Vec3::lerpUnclamped(from_, end_, eased);
    // Each jump is a parabola of height power over an equal share of the duration (not eased).
    float linear = duration > 0 ? static_cast<float>(elapsed() / duration) : 1.0f;
    // With two jumps, a quarter of the time gives seg 0.5 and f 0.5, so the lift is 4 * power *
    // 0.25, the full height.
    float seg = linear * static_cast<float>(jumps_);
    float f = seg - std::floor(seg);
    if (linear >= 1.0f) f = 0;
    p.y += 4.0f * power_ * f * (1.0f - f);
    local_ ? t_.setLocalPosition(p) : t_.setPosition(p);
  }

 private:
  Transform& t_;
  Vec3 from_, end_;
  float power_;
  int jumps_;
  bool local_;
};

class PathTween : public Tween {
 public:
  PathTween(Transform& t, std::vector<Vec3> points, bool local) : t_(t), points_(std::move(points)), local_(local) {}

 protected:
  // Puts the current position before the given points and stores running lengths, so apply() goes
  // by distance and uneven spacing does not change the speed.
  void capture() override {
    pts_.clear();
    pts_.push_back(local_ ? t_.localPosition() : t_.position());
    pts_.insert(pts_.end(), points_.begin(), points_.end());
    lengths_.assign(1, 0.0f);
    for (size_t i = 1; i < pts_.size(); ++i) lengths_.push_back(lengths_.back() + Vec3::distance(pts_[i - 1], pts_[i]));
  }
  void apply(float eased, int) override {
    if (pts_.size() < 2) return;
    float total = lengths_.back();
    // The clamp keeps overshooting curves on the path. With running lengths 0, 3 and 7, eased 0.5
    // gives d 3.5, so i ends at 2 and f is 0.5 / 4 = 0.125.
    float d = std::clamp(eased, 0.0f, 1.0f) * total;
    size_t i = 1;
    while (i + 1 < pts_.size() && lengths_[i] < d) ++i;
    float segLen = lengths_[i] - lengths_[i - 1];
    float f = segLen > 1e-6f ? (d - lengths_[i - 1]) / segLen : 1.0f;
    Vec3 p = Vec3::lerpUnclamped(pts_[i - 1], pts_[i], f);
    local_ ? t_.setLocalPosition(p) : t_.setPosition(p);
  }

 private:
  Transform& t_;
  std::vector<Vec3> points_, pts_;
  std::vector<float> lengths_;
  bool local_;
};

class DelayedCall : public Tween {
 public:
  bool changesValue() const override { return false; }

 protected:
  void apply(float, int) override {}
};

// Sets the key before add(), which indexes by it. The life token lets advance() end the tween
// before it touches a dead object.
TweenRef addTo(std::shared_ptr<Tween> t, double duration, const void* target, const Object* link) {
  t->duration = duration;
  t->setTarget(target);
  if (link) t->link = link->lifeToken();
  return Engine::instance().tweens().add(std::move(t));
}

TweenRef onTransform(std::shared_ptr<Tween> t, Transform& tr, double duration) {
  return addTo(std::move(t), duration, &tr, tr.gameObject());
}

}  // namespace

namespace tween {

// Sets neither key nor link, so whatever the getter and setter capture must outlive the tween
// unless the caller links it.
template <class T>
TweenRef to(std::function<T()> getter, std::function<void(T)> setter, T endValue, double duration) {
  return addTo(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue), duration, nullptr, nullptr);
}
// The template body is visible only in this source, so a further value type needs its own line
// here to link.
template TweenRef to<float>(std::function<float()>, std::function<void(float)>, float, double);
template TweenRef to<double>(std::function<double()>, std::function<void(double)>, double, double);
template TweenRef to<int32_t>(std::function<int32_t()>, std::function<void(int32_t)>, int32_t, double);
template TweenRef to<int64_t>(std::function<int64_t()>, std::function<void(int64_t)>, int64_t, double);
template TweenRef to<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, double);
template TweenRef to<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, double);
template TweenRef to<Color>(std::function<Color()>, std::function<void(Color)>, Color, double);

TweenRef move(Transform& t, Vec3 end, double d) {
  return onTransform(std::make_shared<ValueTween<Vec3>>([&t] { return t.position(); }, [&t](Vec3 v) { t.setPosition(v); }, end), t, d);
}
TweenRef localMove(Transform& t, Vec3 end, double d) {
  return onTransform(std::make_shared<ValueTween<Vec3>>([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.setLocalPosition(v); }, end), t, d);
}
TweenRef moveY(Transform& t, float end, double d) {
  return onTransform(std::make_shared<ValueTween<float>>(
                         [&t] { return t.position().y; },
                         [&t](float y) {
                           // Read anew each time, so x and z set by other code in the meantime
                           // survive.
                           Vec3 p = t.position();
                           p.y = y;
                           t.setPosition(p);
                         },
                         end),
                     t, d);
}
TweenRef rotate(Transform& t, Vec3 e, double d) { return onTransform(std::make_shared<RotateTween>(t, Quat::euler(e), false), t, d); }
TweenRef localRotate(Transform& t, Vec3 e, double d) { return onTransform(std::make_shared<RotateTween>(t, Quat::euler(e), true), t, d); }
TweenRef rotateBy(Transform& t, Vec3 delta, double d) { return onTransform(std::make_shared<RotateByTween>(t, delta), t, d); }
TweenRef rotateQuaternion(Transform& t, Quat q, double d) { return onTransform(std::make_shared<RotateTween>(t, q, false), t, d); }
TweenRef scale(Transform& t, Vec3 end, double d) {
  return onTransform(std::make_shared<ValueTween<Vec3>>([&t] { return t.localScale(); }, [&t](Vec3 v) { t.setLocalScale(v); }, end), t, d);
}
TweenRef scale(Transform& t, float end, double d) { return scale(t, Vec3{end, end, end}, d); }
TweenRef jump(Transform& t, Vec3 end, float power, int n, double d) { return onTransform(std::make_shared<JumpTween>(t, end, power, n, false), t, d); }
TweenRef localJump(Transform& t, Vec3 end, float power, int n, double d) { return onTransform(std::make_shared<JumpTween>(t, end, power, n, true), t, d); }
TweenRef path(Transform& t, std::vector<Vec3> pts, double d) { return onTransform(std::make_shared<PathTween>(t, std::move(pts), false), t, d); }
TweenRef localPath(Transform& t, std::vector<Vec3> pts, double d) { return onTransform(std::make_shared<PathTween>(t, std::move(pts), true), t, d); }

TweenRef anchorPos(RectTransform& rt, Vec2 end, double d) {
  // Keyed by the transform, not by rt, so one kill on the transform stops this together with its
  // move and scale tweens.
  return addTo(std::make_shared<ValueTween<Vec2>>([&rt] { return rt.anchoredPosition; }, [&rt](Vec2 v) { rt.anchoredPosition = v; }, end), d,
               &rt.transform(), rt.gameObject());
}
// Keyed by the image, as color() is, so killing by the image stops both. The clamp cuts off curves
// that overshoot.
TweenRef fillAmount(Image& img, float end, double d) {
  return addTo(std::make_shared<ValueTween<float>>([&img] { return img.fillAmount; }, [&img](float v) { img.fillAmount = std::clamp(v, 0.0f, 1.0f); }, end),
               d, &img, img.gameObject());
}
TweenRef color(Image& img, Color end, double d) {
  return addTo(std::make_shared<ValueTween<Color>>([&img] { return img.color; }, [&img](Color c) { img.color = c; }, end), d, &img, img.gameObject());
}

// The wait is the tween's duration and the callback its completion: a plain kill drops the call, a
// completing one runs it at once.
TweenRef delayedCall(double delay, std::function<void()> callback, bool unscaled) {
  auto t = std::make_shared<DelayedCall>();
  t->unscaled = unscaled;
  t->onCompleteFn = std::move(callback);
  t->easeType = Ease::Linear;
  return addTo(std::move(t), delay, nullptr, nullptr);
}

int kill(const void* key, bool complete) { return Engine::instance().tweens().kill(key, complete); }
bool isTweening(const void* key) { return Engine::instance().tweens().isTweening(key); }

}  // namespace tween
}  // namespace engine
