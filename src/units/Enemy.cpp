/*
 * Runs an enemy from spawn to death and turns each hit on it into coins, a floating amount and
 * effects. SetData resets and registers it, StartAttack starts the shared Fighter behaviour, and
 * TakeDamage pays before it checks for death, so the killing blow earns too. Dead may throw off a
 * key, which then leaves the enemy's hierarchy and is animated by tweens that can outlast the
 * enemy; hence the weak references in their callbacks.
 */
#include "units/Enemy.h"

#include <algorithm>
#include <cmath>

#include "analytics/messages/OrvexXJox.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Utils.h"
#include "game/LevelBonus.h"
#include "game/LevelModel.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "platform/Haptics.h"
#include "units/Ally.h"
#include "units/ArrowEnemy.h"
#include "units/UnitMath.h"
#include "foundation/Saturating.h"

using namespace engine;

const std::vector<Ally*>* Enemy::opponents() const {
  return model ? &model->allies : nullptr;
}

void Enemy::SetData(const UnitStats& data) {
  resetForSpawn(data, 180);  // enemies face the allies' side
  if (key_drop) {
    key_drop->setActive(false);
    // Dead detaches the key, so a reused enemy has to take it back.
    key_drop->transform().setParent(&transform(), false);
  }
  if (model) model->RegisterEnemy(this);
}

void Enemy::Start() { startRoutine(StartRoutine()); }

// The model parts and text rotation are ready before the first wait. The key roll excludes its
// upper bound, giving 1 to 7, so one enemy in seven carries a key.
Routine Enemy::StartRoutine() {
  findModelParts();
  txt_moneys_queue.assign(txt_moneys.begin(), txt_moneys.end());
  co_await next_frame();
  if (anim) anim->speed = anim_speed;
  // Only the first use of a pooled enemy can carry a key: SetData hides it on every spawn.
  if (Random::Range(1, 8) == 1 && key_drop) key_drop->setActive(true);
}

void Enemy::StartAttack() { beginBattle(); }

// The result is cut to whole coins: with level_unlock 0, damage 10 and both unit levels 1, 0.25 *
// 10 = 2.5 pays 2.
int64_t Enemy::HitReward(int32_t dmg) {
  int32_t L = PrefData::level_unlock();
  float factor = L <= 0 ? 0.25f : (L <= 3 ? 0.125f : 0.7f);
  // The product is taken in 32-bit integers (wrapping as the original arithmetic does), then scaled.
  int32_t product = static_cast<int32_t>(static_cast<uint32_t>(dmg) * static_cast<uint32_t>(PrefData::human_level()) *
                                         static_cast<uint32_t>(PrefData::animal_level()));
  return static_cast<int64_t>(factor * static_cast<float>(product));
}

void Enemy::TakeDamage(int32_t dmg, bool) {
  // Without this a dead enemy would keep paying coins and run Dead again.
  if (curhp <= 0) return;
  // In the bonus level damage does not count: each hit takes half of hp, rounded down, so 100 hp
  // falls in two hits and 101 in three.
  curhp -= LevelBonus::instance ? hp / 2 : dmg;
  // A bonus hit pays the cheaper of the two unit prices.
  int64_t amount = LevelBonus::instance && model ? std::min(model->price_animal, model->price_human) : HitReward(dmg);
  if (model) model->EarnHitCoins(amount);
  else PrefData::set_long_coin(saturatingAdd(PrefData::long_coin(), amount));
  // A blow that pays nothing (no damage) is no resource flow; the warehouse refuses such amounts.
  if (amount > 0)
    orvex::OrvexXJox::Instance().LogResource(PrefData::level_unlock() + 1, orvex::FlowType::Source, "enemy_die", "enemy_die", "coin", amount);
  startRoutine(ieShowText(amount));
  if (hp_fill) tween::fillAmount(*hp_fill, std::clamp(static_cast<float>(curhp) / static_cast<float>(hp), 0.0f, 1.0f), 0.2);
  if (curhp <= 0) Dead();
  playNextHitEffect();
  platform::Haptics::Vibrate(100);
}

void Enemy::TakeDamageByArrow(int32_t dmg, Vec3) {
  TakeDamage(dmg, false);
  playNextHitEffect();
}

Routine Enemy::ieShowText(int64_t amount) {
  // A hit too soon after the last text waits out the rest of 0.3 s: last text at 10.0, hit at
  // 10.1, wait 0.2 s.
  if (Time::time() - text_show_at < 0.3) {
    double at = text_show_at + 0.3;
    co_await wait(at - Time::time());
  }
  text_show_at = Time::time();
  if (txt_moneys_queue.empty()) co_return;
  Text* txt = txt_moneys_queue.front();
  txt_moneys_queue.pop_front();
  // Going to the back makes the longest unused text the next one; with many hits a text still on
  // screen is taken again.
  txt_moneys_queue.push_back(txt);
  std::string s = "$" + Utils::GetNumberAroundString(amount);
  txt->text = s;
  if (txt->transform().childCount() > 0)
    if (Text* child = txt->transform().getChild(0)->gameObject()->getComponent<Text>()) child->text = s;
  Transform& t = txt->transform();
  // Ends the rise or shrink of the text's previous use, which would otherwise fight the new one
  // and hide it early.
  tween::kill(t);
  txt->gameObject()->setActive(true);
  t.setLocalScale({0.01f, 0.01f, 0.01f});
  tween::scale(t, Vec3{0.015f, 0.015f, 0.015f}, 0.5).ease(Ease::Linear);
  auto* rt = txt->gameObject()->getComponent<RectTransform>();
  if (rt) {
    rt->anchoredPosition = {0, 0};
    Ref<Text> ref(txt);
    // Rises to y = 1 in a second, then shrinks for half a second and hides. Naming the transform
    // as target lets the kill above find this tween, and the link ties it to the object whose raw
    // pointer it uses.
    tween::to<float>([rt] { return rt->anchoredPosition.y; }, [rt](float y) { rt->anchoredPosition.y = y; }, 1.0f, 1.0)
        .target(&t)
        .link(txt->gameObject())
        .onComplete([ref] {
          Text* x = ref.get();
          if (!x) return;
          Transform& tt = x->transform();
          tween::scale(tt, Vec3::zero(), 0.5).onComplete([ref] {
            if (Text* y = ref.get()) y->gameObject()->setActive(false);
          });
        });
  }
}

void Enemy::Dead() {
  dead = true;
  if (!win) playClip(die);
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->die, 1);
  setBarVisible(false);
  if (body) tween::kill(*body);
  if (key_drop && key_drop->activeInHierarchy()) {
    Transform& k = key_drop->transform();
    // Detached with its world position kept, so the key does not go with the body.
    k.setParent(nullptr, true);
    k.setLocalScale({2, 2, 2});
    Vec3 p = k.localPosition();
    p.y = 1;
    k.setLocalPosition(p);
    if (model) model->AddKey();
    // A random point on the unit sphere.
    Vec3 v;
    // Draws from a cube until the point lies inside the unit sphere, which keeps directions even;
    // points near zero are refused because they cannot be normalized.
    do {
      v = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    } while (v.sqrMagnitude() < 1e-6f || v.sqrMagnitude() > 1.0f);
    v = v.normalized();
    Ref<GameObject> key(key_drop);
    Ref<Enemy> self(this);
    // Only x and z of the direction count, so the key lands up to 5 units away: v = (0.6, 0.8, 0)
    // moves it 3 units along x.
    tween::jump(k, {p.x + 5 * v.x, p.y, p.z + 5 * v.z}, 2.0f, 1, 2.0).onComplete([self, key] {
      if (Enemy* e = self.get(); e && e->gameObject()->activeInHierarchy()) e->startRoutine(e->keyFlight(key));
    });
  }
  // The level is told before ondead runs, so its listeners come after the level's own handling.
  if (model) model->EnemyGone(this, true);
  if (ondead) ondead();
}

Routine Enemy::keyFlight(Ref<GameObject> key) {
  co_await wait(1.0);
  if (LevelModel::keys() > 2 || !key) co_return;
  level_events::KeyFlightDue due;
  // A listener may fill in the slot during publish, so it is read only afterwards; without one the
  // key shrinks where it lies.
  if (model) model->events.publish(due);
  Transform* slot = due.slot;
  Vec3 to = slot ? slot->position() : key->transform().position();
  Transform& k = key->transform();
  Ref<GameObject> keyRef = key;
  // Copied so the callbacks, which run over two seconds later, need not touch this enemy.
  LevelModel* level = model;
  tween::scale(k, 0.2f, 2.0).ease(Ease::Linear);
  tween::move(k, to, 2.0).ease(Ease::Linear).onComplete([keyRef, level] {
    tween::delayedCall(0.2, [keyRef, level] {
      // The key is an object of the level's scene: while it is there, so is the model.
      if (GameObject* g = keyRef.get()) {
        if (level) level->events.publish(level_events::KeyLanded{});
        g->setActive(false);
      }
    }, false);
  });
}

void Enemy::OnDisable() {
  // A dropped key is no longer a child, so disabling the enemy would not hide it.
  if (key_drop) key_drop->setActive(false);
}

void Enemy::OnDestroy() {
  // A key still attached is destroyed with the enemy; only a detached one needs its own call.
  if (key_drop && !key_drop->transform().isChildOf(&transform())) destroy(key_drop);
}
