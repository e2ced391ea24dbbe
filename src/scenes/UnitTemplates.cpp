/*
 * Assembles the object trees that allies and enemies are made from, one template per kind and
 * tier. Each maker wraps a builder that first runs buildCommon for the root, colliders, model,
 * health bar and hit effects, then adds the Ally or Enemy component and has wireCommon fill in the
 * shared handles and clip names. Side-specific parts and the projectiles follow, the arms are
 * hooked in near the end, and the root is returned inactive. Unit code depends on details set
 * here, such as the order of the colliders and the object that carries the outline.
 */
#include "scenes/UnitTemplates.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/Outline.h"
#include "scenes/GameLayers.h"
#include "units/Ally.h"
#include "units/ArrowAlly.h"
#include "units/ArrowEnemy.h"
#include "units/Enemy.h"
#include "units/LongHand.h"

using namespace engine;

namespace scenes {

namespace {

constexpr float kColliderCenterY = 0.5f;    // the units' colliders, above their feet at scale 1
constexpr float kProjectileAimDrop = 3.0f;  // a projectile steers to this far below its target's bar

GameObject* child(const std::string& name, GameObject* parent, Vec3 localPos = {}) {
  GameObject* o = GameObject::create(name, &parent->transform());
  o->transform().setLocalPosition(localPos);
  return o;
}

ParticleSystem* particles(const std::string& name, GameObject* parent, double duration, bool loop = false) {
  // The emitter sits one local unit above its parent, so its world height grows with the unit's
  // scale.
  GameObject* o = child(name, parent, {0, 1, 0});
  auto* p = o->addComponent<ParticleSystem>();
  p->duration = duration;
  p->loop = loop;
  return p;
}

std::string tierName(::animal_type kind, int tier) {
  // Tiers count from 0 in code and from 1 in names: tier 2 of the animal kind gives "animal_e3".
  return std::string(kind == ::animal_type::human ? "human" : "animal") + "_e" + std::to_string(tier + 1);
}

// The model: body (turned toward targets) -> model (animator) -> hand bone chain for throwers.
Animator* buildModel(GameObject* body, const UnitTemplateData& d, ::animal_type kind, int tier, Color color) {
  auto* shape = body->addComponent<ShapeRenderer>();
  shape->shape = kind == ::animal_type::human ? Shape::Capsule : Shape::Box;
  shape->size = kind == ::animal_type::human ? Vec3{0.8f, 1.8f, 0.8f} : Vec3{1.2f, 1.0f, 1.6f};
  shape->color = color;
  shape->label = std::to_string(tier + 1);
  GameObject* model = child("model", body);
  auto* anim = model->addComponent<Animator>();
  // Idle, walk and flying, the states a unit can stay in, get true as the last argument and the
  // rest get false. The test compares addresses within d, not names, so two entries sharing a name
  // are still told apart.
  for (const ClipData* c : {&d.idle, &d.walk, &d.die, &d.victory, &d.fly_up, &d.flying, &d.fly_down})
    anim->addClip(c->name, c->length, c == &d.idle || c == &d.walk || c == &d.flying);
  for (const ClipData& c : d.attacks) anim->addClip(c.name, c.length, false);
  anim->setDefaultClip(d.idle.name);
  if (d.hand_bone) {
    GameObject* cur = model;
    std::string path = kHandBonePath;
    size_t start = 0;
    // Walks the path one segment at a time and nests each under the last. For "a/b" the first pass
    // finds the slash at 1, creates "a" under the model at height 1.1 and moves start to 2; the
    // second finds no slash, creates "b" under "a" with the small offset and leaves the loop. The
    // nesting has to mirror kHandBonePath exactly for a lookup by that path to succeed.
    while (start <= path.size()) {
      size_t slash = path.find('/', start);
      std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      cur = child(part, cur, cur == model ? Vec3{0, 1.1f, 0} : Vec3{0.06f, 0.02f, 0.03f});
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  return anim;
}

// Stretchable arms: a holder turned to face backwards, so that the arms' local -z (the direction
// they stretch in) points where the body faces. Each arm is a unit-long segment and a hand at its end.
void buildLongArms(GameObject* body, const UnitTemplateData& d, Color color) {
  GameObject* arms = child("arms", body, {0, 0.5f, 0});
  arms->transform().setLocalEulerAngles({0, 180, 0});
  auto* lh = arms->addComponent<LongHand>();
  lh->left_duration = d.left_arm_duration;
  lh->right_duration = d.right_arm_duration;
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? 0.55f : -0.55f;  // the holder is turned: +x is the body's left
    GameObject* seg = child(side == 0 ? "left_long" : "right_long", arms, {x, 0, 0});
    auto* segShape = seg->addComponent<ShapeRenderer>();
    segShape->shape = Shape::Box;
    segShape->size = {0.14f, 0.14f, 1.0f};
    segShape->color = color;
    // The segment is one unit long and centred on z 0, so it spans -0.5 to 0.5; the hand at -0.5
    // sits on the end that points forward.
    GameObject* hand = child(side == 0 ? "left_hand" : "right_hand", arms, {x, 0, -0.5f});
    auto* handShape = hand->addComponent<ShapeRenderer>();
    handShape->shape = Shape::Sphere;
    handShape->size = {0.26f, 0.26f, 0.26f};
    handShape->color = Color{color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1};
    (side == 0 ? lh->left_long : lh->right_long) = &seg->transform();
    (side == 0 ? lh->left_hand : lh->right_hand) = &hand->transform();
  }
}

// Handles to the parts of one freshly built tree that the unit component needs. They are plain
// pointers into the tree under root and are valid only as long as it is.
struct Common {
  GameObject* root;
  Transform* body;
  Image* hp_fill;
  std::vector<ParticleSystem*> hits;
};

Common buildCommon(const UnitTemplateData& d, ::animal_type kind, int tier, bool ally, const std::string& name) {
  // The tier indexes the scale list directly, so it must lie in 0 to 14 for the 15 entries the
  // data holds.
  float scale = d.scale[static_cast<size_t>(tier)];
  GameObject* root = GameObject::create(name);
  root->setTag(ally ? "ally" : "enemy");
  root->setLayer(ally ? kAllyLayer : kEnemyLayer);
  root->transform().setLocalScale({scale, scale, scale});

  // The grid collider has to be added before the battle collider: Ally::setColliders tells them
  // apart only by position, taking index 0 as grid and index 1 as battle. Another collider added
  // to the root ahead of these would shift both.
  auto* gridCollider = root->addComponent<SphereCollider>();
  gridCollider->radius = d.grid_collider_radius;
  gridCollider->center = {0, kColliderCenterY, 0};
  auto* battleCollider = root->addComponent<SphereCollider>();
  battleCollider->radius = d.battle_collider_radius;
  battleCollider->center = {0, kColliderCenterY, 0};
  // A new unit starts in its grid state, with the battle collider off until the fight begins.
  battleCollider->setEnabled(false);
  auto* body = root->addComponent<Rigidbody>();
  // Height and rotation are frozen so that contacts cannot lift or tip a unit; it moves in the
  // ground plane, and only the body child is turned toward targets.
  body->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;

  GameObject* bodyObj = child("body", root);
  buildModel(bodyObj, d, kind, tier, ally ? d.ally_color : d.enemy_color);
  if (d.long_arm) buildLongArms(bodyObj, d, ally ? d.ally_color : d.enemy_color);
  // Placed on the body because Ally::StartRoutine looks for it there. It stays off until the ally
  // is picked up.
  if (ally) bodyObj->addComponent<platform::Outline>()->setEnabled(false);

  // Projectiles aim 3 world units below the health bar; the bar stands high enough above the battle
  // collider's centre that this aim point is the body's centre at every tier's scale.
  const float barHeight = std::max(d.hp_bar_height, kProjectileAimDrop / scale + kColliderCenterY);
  // With hp_bar_height 2, scale 1 gives max(2, 3 + 0.5) = 3.5, and 3 below that is 0.5, the
  // collider's centre. Scale 2 gives max(2, 1.5 + 0.5) = 2 locally, or 4 in the world, and 3 below
  // that is 1, again the centre (0.5 * 2). The division by scale is needed because the drop is in
  // world units while the bar's position is local.
  GameObject* bar = child("hp_bar", root, {0, barHeight, 0});
  bar->addComponent<RectTransform>()->sizeDelta = {1.2f, 0.15f};
  auto* back = bar->addComponent<Image>();
  back->color = Color{0, 0, 0, 0.6f};
  GameObject* fillObj = child("fill", bar);
  fillObj->addComponent<RectTransform>()->stretch();
  auto* fill = fillObj->addComponent<Image>();
  // Damage is shown by tweening the fill amount, which needs the Filled type; the object's size
  // stays the same.
  fill->type = Image::Type::Filled;
  fill->color = ally ? Color{0.3f, 0.9f, 0.3f} : Color{0.95f, 0.25f, 0.2f};

  Common c{root, &bodyObj->transform(), fill, {}};
  for (int i = 0; i < d.hit_effects; ++i) c.hits.push_back(particles("hit" + std::to_string(i), root, 0.3));
  return c;
}

// Prebuilds the unit's own set of projectiles, which are relaunched rather than created per throw.
// A count of 0, the default in the data, yields an empty list. ArrowT decides which side the
// projectiles hunt, while `ally` here only picks their colour.
template <class ArrowT>
std::vector<ArrowT*> buildProjectiles(GameObject* root, const UnitTemplateData& d, bool ally) {
  std::vector<ArrowT*> out;
  for (int i = 0; i < d.projectiles; ++i) {
    GameObject* o = child("projectile" + std::to_string(i), root, {0, 1, 0});
    o->setLayer(kProjectileLayer);
    auto* shape = o->addComponent<ShapeRenderer>();
    shape->shape = Shape::Sphere;
    shape->size = Vec3{0.35f, 0.35f, 0.35f};
    shape->color = ally ? Color{0.9f, 0.9f, 0.3f} : Color{0.7f, 0.2f, 0.9f};
    auto* col = o->addComponent<SphereCollider>();
    col->radius = d.projectile_radius;
    // As a trigger it reports the touch to Arrow::OnTriggerEnter without pushing the unit it hits.
    col->isTrigger = true;
    o->addComponent<Rigidbody>();
    auto* arrow = o->addComponent<ArrowT>();
    arrow->smoke = particles("smoke", o, 0.5, true);
    // Hidden only after smoke is assigned; SetMove shows it again, and Arrow::OnEnable then
    // restarts the smoke.
    o->setActive(false);
    out.push_back(arrow);
  }
  return out;
}

template <class Unit>
void wireCommon(Unit* u, const Common& c, const UnitTemplateData& d, ::animal_type kind, int tier) {
  u->animalType = kind;
  // The tier is cast straight to the enum, so the enum's values must follow the tier order from 0.
  u->evolution = static_cast<::evolution>(tier);
  u->body = c.body;
  u->hp_fill = c.hp_fill;
  u->atk_pars = c.hits;
  u->idle = d.idle.name;
  u->walk = d.walk.name;
  u->die = d.die.name;
  u->victory = d.victory.name;
  for (const ClipData& a : d.attacks) u->attacks.push_back(a.name);
}

}  // namespace

TemplatePtr makeAllyTemplate(const UnitTemplateData& d, ::animal_type kind, int tier) {
  std::string name = tierName(kind, tier);
  // The builder captures copies of the data and the name, so it does not depend on the caller's
  // objects staying alive.
  return makeTemplate(name, [d, kind, tier, name] {
    Common c = buildCommon(d, kind, tier, true, name);
    auto* ally = c.root->addComponent<Ally>();
    wireCommon(ally, c, d, kind, tier);
    ally->fly_up = d.fly_up.name;
    ally->flying = d.flying.name;
    ally->fly_down = d.fly_down.name;
    ally->throw_objects = buildProjectiles<ArrowAlly>(c.root, d, true);
    ally->par_appear = particles("appear", c.root, 0.6);
    ally->par_special_appear = particles("special_appear", c.root, 2.0);
    // Comes after the Ally is added and wired, so that the hook meets a complete unit. Kinds
    // without long_arm have no LongHand and skip it.
    if (auto* arms = c.root->getComponentInChildren<LongHand>(true)) arms->hookIntoUnit();
    c.root->setActive(false);
    return c.root;
  });
}

TemplatePtr makeEnemyTemplate(const UnitTemplateData& d, ::animal_type kind, int tier) {
  std::string name = "enemy_" + tierName(kind, tier);
  return makeTemplate(name, [d, kind, tier, name] {
    Common c = buildCommon(d, kind, tier, false, name);
    auto* enemy = c.root->addComponent<Enemy>();
    wireCommon(enemy, c, d, kind, tier);
    enemy->throw_objects = buildProjectiles<ArrowEnemy>(c.root, d, false);
    for (int i = 0; i < d.floating_texts; ++i) {
      // hp_fill's parent is the bar, so the text starts 0.4 local units above it: a bar at 2 puts
      // the text at 2.4. Reading the bar's real position keeps the text clear of it when a small
      // scale has raised the bar.
      GameObject* t = child("money" + std::to_string(i), c.root, {0, c.hp_fill->transform().parent()->localPosition().y + 0.4f, 0});
      t->addComponent<RectTransform>()->sizeDelta = {320, 90};  // room for "$999K" on one line
      // The text itself is the dark shadow; its first child, drawn over it a little up and left,
      // carries the same string in gold.
      auto* txt = t->addComponent<Text>();
      txt->color = Color{0.25f, 0.12f, 0.0f};
      GameObject* face = child("face", t);
      auto* faceRect = face->addComponent<RectTransform>();
      faceRect->sizeDelta = {320, 90};
      faceRect->anchoredPosition = {-3, 3};
      face->addComponent<Text>()->color = Color{1.0f, 0.85f, 0.2f};
      t->setActive(false);
      enemy->txt_moneys.push_back(txt);
    }
    // Every enemy carries its own hidden key, and key_drop is the handle through which it can be
    // shown.
    GameObject* key = child("key", c.root, {0, 1, 0});
    auto* keyShape = key->addComponent<ShapeRenderer>();
    keyShape->shape = Shape::Box;
    keyShape->size = {0.3f, 0.3f, 0.6f};
    keyShape->color = Color{1.0f, 0.8f, 0.1f};
    key->setActive(false);
    enemy->key_drop = key;
    if (auto* arms = c.root->getComponentInChildren<LongHand>(true)) arms->hookIntoUnit();
    c.root->setActive(false);
    return c.root;
  });
}

}  // namespace scenes
