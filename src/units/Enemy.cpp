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
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/PanelMoney.h"
#include "meta/UIController.h"
#include "platform/Haptics.h"
#include "units/Ally.h"
#include "units/ArrowEnemy.h"
#include "units/UnitMath.h"

using namespace engine;

static constexpr const char* kHandBone =
    "Armature.001/hong/bung/nguc/quai xanh phai/bap tay phai/cang tay phai/ban tay phai/ban tay phai_end";

void Enemy::playClip(const std::string& clip) {
  if (anim && !clip.empty()) anim->Play(clip);
}

float Enemy::clipLength(const std::string& clip) const { return anim ? anim->clipLength(clip) : 0.0f; }

const std::string& Enemy::randomAttack() const {
  static const std::string none;
  if (attacks.empty()) return none;
  return attacks[static_cast<size_t>(Random::Range(0, static_cast<int>(attacks.size())))];
}

void Enemy::playNextHitEffect() {
  if (atk_par_queue.empty()) return;
  ParticleSystem* p = atk_par_queue.front();
  atk_par_queue.pop_front();
  atk_par_queue.push_back(p);
  p->Play();
}

Ally* Enemy::AllyGetAllyNearest() const {
  if (!LevelControl::instance) return nullptr;
  return units::Nearest(LevelControl::instance->allies, transform().position());
}

void Enemy::SetData(const UnitStats& data) {
  hp = data.hp;
  damage = data.damage;
  attack_dur = data.attack_dur;
  move_speed = data.move_speed;
  if (hp_fill) {
    hp_fill->fillAmount = 1;
    if (Transform* bar = hp_fill->transform().parent()) bar->gameObject()->setActive(true);
  }
  throw_speed = 200;
  stopAllRoutines();
  dead = start_attack = attacking = win = false;
  ally_move_to.reset();
  ally_attack_to.reset();
  if (anim) {
    anim->Rebind();
    playClip(idle);
  }
  if (body) body->setEulerAngles({0, 180, 0});
  for (ArrowEnemy* a : throw_objects) a->Return();
  if (key_drop) {
    key_drop->setActive(false);
    key_drop->transform().setParent(&transform(), false);
  }
  if (LevelControl::instance) LevelControl::instance->AddEnemy(this);
}

void Enemy::Start() { startRoutine(StartRoutine()); }

Routine Enemy::StartRoutine() {
  if (body && body->childCount() > 0) anim = body->getChild(0)->gameObject()->getComponentInChildren<Animator>(true);
  throw_position = nullptr;
  if (anim) throw_position = anim->transform().find(kHandBone);
  if (!throw_position) throw_position = body;
  txt_moneys_queue.assign(txt_moneys.begin(), txt_moneys.end());
  throw_objects_queue.assign(throw_objects.begin(), throw_objects.end());
  atk_par_queue.assign(atk_pars.begin(), atk_pars.end());
  co_await next_frame();
  if (anim) anim->speed = anim_speed;
  // Only the first use of a pooled enemy can carry a key: SetData hides it on every spawn.
  if (Random::Range(1, 8) == 1 && key_drop) key_drop->setActive(true);
}

void Enemy::StartAttack() {
  dead = false;
  start_attack = true;
  curhp = hp;
  if (animalType == animal_type::human) startRoutine(IEMeleAttack());
}

void Enemy::Update() {
  if (!start_attack || attacking || dead || animalType != animal_type::animal) return;
  Ally* target = AllyGetAllyNearest();
  ally_move_to = target;
  if (!target) return;
  playClip(walk);
  Vec3 to = target->transform().position();
  units::FaceTo(body, transform().position(), to);
  transform().setPosition(Vec3::moveTowards(transform().position(), to, move_speed * static_cast<float>(Time::deltaTime())));
}

void Enemy::OnCollisionStay(const Collision& c) {
  if (animalType != animal_type::animal || dead || attacking || !c.gameObject || !c.gameObject->compareTag("ally")) return;
  Ally* a = c.gameObject->getComponent<Ally>();
  if (!a) return;
  attacking = true;
  ally_attack_to = a;
  ieAttacking = startRoutine(IEAttack(Ref<Ally>(a)));
}

void Enemy::OnCollisionExit(const Collision& c) {
  if (animalType != animal_type::animal || dead || !c.gameObject || !c.gameObject->compareTag("ally")) return;
  Ally* a = c.gameObject->getComponent<Ally>();
  if (a && ally_attack_to.raw() == a) {
    ally_attack_to.reset();
    attacking = false;
    stopRoutine(ieAttacking);
  }
}

Routine Enemy::IEAttack(Ref<Ally> ally) {
  const float T = clipLength(randomAttack());
  for (;;) {
    double d = attack_dur - T;
    while (d > 0 && ally && !ally->dead) {
      d -= Time::deltaTime();
      co_await next_frame();
    }
    if (!ally || ally->dead || dead) {
      ally_attack_to.reset();
      attacking = false;
      co_return;
    }
    units::FaceTo(body, transform().position(), ally->transform().position());
    playClip(randomAttack());
    ally->TakeDamage(damage, false);
    co_await wait(T);
  }
}

Routine Enemy::IEMeleAttack() {
  const double delay = 0.14;
  Ref<Ally> target = AllyGetAllyNearest();
  for (;;) {
    double d = attack_dur - delay;
    bool restart = false;
    while (d > 0) {
      if (!target) co_return;
      if (target->dead) {
        target = AllyGetAllyNearest();
        restart = true;
        break;
      }
      d -= Time::deltaTime();
      units::FaceTo(body, transform().position(), target->transform().position());
      co_await next_frame();
    }
    if (restart) continue;
    LevelControl* lc = LevelControl::instance;
    if (dead || !lc || lc->allies.empty()) {
      attacking = false;
      co_return;
    }
    if (!target) co_return;
    if (target->dead) {
      target = AllyGetAllyNearest();
      continue;
    }
    const std::string& clip = randomAttack();
    playClip(clip);
    co_await wait(clipLength(clip) / 3.0);
    lc = LevelControl::instance;
    if (dead || !lc || lc->allies.empty()) {
      attacking = false;
      co_return;
    }
    if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->bowing, 1);
    if (!throw_objects_queue.empty()) {
      ArrowEnemy* arrow = throw_objects_queue.front();
      throw_objects_queue.pop_front();
      throw_objects_queue.push_back(arrow);
      Vec3 from = throw_position ? throw_position->position() : transform().position();
      arrow->SetMove(false, from, target.get(), damage, throw_speed);
    }
    if (target) units::FaceTo(body, transform().position(), target->transform().position());
  }
}

int64_t Enemy::HitReward(int32_t dmg) {
  int32_t L = PrefData::level_unlock();
  float factor = L <= 0 ? 0.25f : (L <= 3 ? 0.125f : 0.7f);
  // The product is taken in 32-bit integers (wrapping as the original arithmetic does), then scaled.
  int32_t product = static_cast<int32_t>(static_cast<uint32_t>(dmg) * static_cast<uint32_t>(PrefData::human_level()) *
                                         static_cast<uint32_t>(PrefData::animal_level()));
  return static_cast<int64_t>(factor * static_cast<float>(product));
}

void Enemy::TakeDamage(int32_t dmg, bool) {
  if (curhp <= 0) return;
  LevelControl* lc = LevelControl::instance;
  curhp -= LevelBonus::instance ? hp / 2 : dmg;
  int64_t amount = LevelBonus::instance && lc ? std::min(lc->price_animal, lc->price_human) : HitReward(dmg);
  if (lc) lc->coin += amount;
  PrefData::set_long_coin(PrefData::long_coin() + amount);
  if (UIController::instace && UIController::instace->panelMoney) UIController::instace->panelMoney->CountCoin(PrefData::long_coin());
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
  if (Time::time() - text_show_at < 0.3) {
    double at = text_show_at + 0.3;
    co_await wait(at - Time::time());
  }
  text_show_at = Time::time();
  if (txt_moneys_queue.empty()) co_return;
  Text* txt = txt_moneys_queue.front();
  txt_moneys_queue.pop_front();
  txt_moneys_queue.push_back(txt);
  std::string s = "$" + Utils::GetNumberAroundString(amount);
  txt->text = s;
  if (txt->transform().childCount() > 0)
    if (Text* child = txt->transform().getChild(0)->gameObject()->getComponent<Text>()) child->text = s;
  Transform& t = txt->transform();
  tween::kill(t);
  txt->gameObject()->setActive(true);
  t.setLocalScale({0.01f, 0.01f, 0.01f});
  tween::scale(t, Vec3{0.015f, 0.015f, 0.015f}, 0.5).ease(Ease::Linear);
  auto* rt = txt->gameObject()->getComponent<RectTransform>();
  if (rt) {
    rt->anchoredPosition = {0, 0};
    Ref<Text> ref(txt);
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
  if (hp_fill)
    if (Transform* bar = hp_fill->transform().parent()) bar->gameObject()->setActive(false);
  if (body) tween::kill(*body);
  if (key_drop && key_drop->activeInHierarchy()) {
    Transform& k = key_drop->transform();
    k.setParent(nullptr, true);
    k.setLocalScale({2, 2, 2});
    Vec3 p = k.localPosition();
    p.y = 1;
    k.setLocalPosition(p);
    if (UIController::instace) UIController::instace->AddKeyData();
    // A random point on the unit sphere.
    Vec3 v;
    do {
      v = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    } while (v.sqrMagnitude() < 1e-6f || v.sqrMagnitude() > 1.0f);
    v = v.normalized();
    Ref<GameObject> key(key_drop);
    Ref<Enemy> self(this);
    tween::jump(k, {p.x + 5 * v.x, p.y, p.z + 5 * v.z}, 2.0f, 1, 2.0).onComplete([self, key] {
      if (Enemy* e = self.get(); e && e->gameObject()->activeInHierarchy()) e->startRoutine(e->keyFlight(key));
    });
  }
  if (LevelControl::instance) LevelControl::instance->RemoveEnemy(this, true);
  if (ondead) ondead();
}

Routine Enemy::keyFlight(Ref<GameObject> key) {
  co_await wait(1.0);
  if (LuckyBoxPopup::key_count() > 2 || !key) co_return;
  UIController* ui = UIController::instace;
  Transform* slot = ui ? ui->GetKey() : nullptr;
  Vec3 to = slot ? slot->position() : key->transform().position();
  Transform& k = key->transform();
  Ref<GameObject> keyRef = key;
  tween::scale(k, 0.2f, 2.0).ease(Ease::Linear);
  tween::move(k, to, 2.0).ease(Ease::Linear).onComplete([keyRef] {
    tween::delayedCall(0.2, [keyRef] {
      if (UIController::instace) UIController::instace->AddKeyUI();
      if (GameObject* g = keyRef.get()) g->setActive(false);
    }, false);
  });
}

void Enemy::OnDisable() {
  if (key_drop) key_drop->setActive(false);
}

void Enemy::OnDestroy() {
  if (key_drop && !key_drop->transform().isChildOf(&transform())) destroy(key_drop);
}

void Enemy::Victory() {
  win = true;
  if (!victory.empty()) playClip(victory);
}
