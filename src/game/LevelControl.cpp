// LevelControl: start-up, the per-frame update, and the wiring to the level model: the registries
// are the model's, and what the controller does when the model announces a change is chosen here.
#include "game/LevelControl.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "foundation/ObjectPool.h"
#include "foundation/Pool.h"
#include "game/GridSelection.h"
#include "game/LevelBonus.h"
#include "game/LevelData.h"
#include "game/PrefData.h"
#include "units/Ally.h"
#include "units/Tutorial.h"

using namespace engine;

LevelControl* LevelControl::instance = nullptr;
int32_t LevelControl::levelCount = 0;

// A null argument gets a fresh model. The references bind through model_ because the parameter may
// already be moved from, and model_ must not be pointed at another model later, or they would
// still name the old one's fields.
LevelControl::LevelControl(std::shared_ptr<LevelModel> model)
    : model_(model ? std::move(model) : std::make_shared<LevelModel>()),
      enemies(model_->enemies),
      enemies_dead(model_->enemies_dead),
      allies(model_->allies),
      allies_dead(model_->allies_dead),
      coin(model_->coin),
      winstatus(model_->winstatus),
      currentTeam(model_->currentTeam),
      hasTeam(model_->hasTeam),
      price_animal(model_->price_animal),
      price_human(model_->price_human),
      cur_level(model_->cur_level),
      battle_started(model_->battle_started) {
  subscriptions_.push_back(model_->on<level_events::LevelEnded>([this](level_events::LevelEnded& e) { onLevelEnded(e.result); }));
  // The unit on the cell goes first because Merge puts the result on its first argument's cell.
  subscriptions_.push_back(model_->on<level_events::MergeWanted>(
      [this](level_events::MergeWanted& e) { Merge(e.onCell, e.held, e.onCell->animalType); }));
  subscriptions_.push_back(model_->on<level_events::DeleteWanted>([this](level_events::DeleteWanted& e) { RemoveAlly(e.ally); }));
  subscriptions_.push_back(model_->on<level_events::UnitMoved>([this](level_events::UnitMoved&) {
    if (tutorial) tutorial->OnMoveAlly();
  }));
}

void LevelControl::Start() { startRoutine(StartUp()); }

void LevelControl::OnDestroy() {
  // Another controller may have taken over the pointer, so it is cleared only while it still names
  // this one.
  if (instance == this) instance = nullptr;
}

Routine LevelControl::StartUp() {
  // This also releases a LevelBonus::SetUp that is waiting for the controller.
  instance = this;
  // LoadLevel refuses to run while the count is 0, so it is set before the load below.
  levelCount = level_data ? static_cast<int32_t>(level_data->levels.size()) : 0;
  if (!grid) grid = GameObject::findObjectOfType<GridSelection>();
  if (GameObject* cam = GameObject::findWithTag("MainCamera")) {
    camera = &cam->transform();
    // ClearLevel and the close-up fly the camera back to this pose, so it must be read before the
    // first load moves the camera.
    cam_pos = camera->position();
    cam_euler = camera->eulerAngles();
  }
  // Each pool list keeps its templates' order because callers index it by tier: evolution 0 uses
  // pool 0.
  auto makePools = [](const std::vector<TemplatePtr>& templates, std::vector<std::shared_ptr<Pool>>& pools) {
    pools.clear();
    for (const TemplatePtr& t : templates)
      pools.push_back(ObjectPool::instance->TryAddPoolByScript(std::make_shared<Pool>(t->name, t, 0)));
  };
  makePools(enemy_animal_evolutions, enemy_animals_pool);
  makePools(enemy_human_evolutions, enemy_humans_pool);
  makePools(animal_evolutions, ally_animals_pool);
  makePools(human_evolutions, ally_humans_pool);
  co_await next_frame();
  LoadLevel(PrefData::level_unlock());
}

void LevelControl::AddAlly(Ally* ally) { model_->RegisterAlly(ally); }
void LevelControl::AddEnemy(Enemy* enemy) { model_->RegisterEnemy(enemy); }
void LevelControl::RemoveAlly(Ally* ally, bool isDead) { model_->AllyGone(ally, isDead); }
void LevelControl::RemoveEnemy(Enemy* enemy, bool isDead) { model_->EnemyGone(enemy, isDead); }

static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void LevelControl::Update() {
  life_time += static_cast<float>(Time::deltaTime());
  // The start button follows the tutorial only after a delay: 2 seconds up to level 2, half a
  // second from level 3. LoadLevel does not reset life_time, so the delay does not restart with
  // each level.
  if (tutorial && life_time > (cur_level > 2 ? 0.5f : 2.0f)) setActive(btn_start, tutorial->CompleteTutorial());
  // Repeated each frame, so a buy button switched on elsewhere is hidden again while a bonus
  // layout is active.
  if (LevelBonus::instance) {
    for (GameObject* o : {buy_human, notbuy_human, buy_animal, notbuy_animal, buy_human2, buy_animal2, txt_all_positio_filled})
      setActive(o, false);
  }
}
