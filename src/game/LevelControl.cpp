#include "game/LevelControl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/ObjectPool.h"
#include "foundation/Utils.h"
#include "game/AnimalLevelData.h"
#include "game/GridSelection.h"
#include "game/Level.h"
#include "game/LevelBonus.h"
#include "game/LevelData.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"
#include "platform/Haptics.h"
#include "units/Ally.h"
#include "units/Enemy.h"
#include "units/Tutorial.h"
#include "foundation/Saturating.h"

using namespace engine;

LevelControl* LevelControl::instance = nullptr;
int32_t LevelControl::levelCount = 0;

static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void LevelControl::Start() { startRoutine(StartUp()); }

void LevelControl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

Routine LevelControl::StartUp() {
  instance = this;
  levelCount = level_data ? static_cast<int32_t>(level_data->levels.size()) : 0;
  if (!grid) grid = GameObject::findObjectOfType<GridSelection>();
  if (GameObject* cam = GameObject::findWithTag("MainCamera")) {
    camera = &cam->transform();
    cam_pos = camera->position();
    cam_euler = camera->eulerAngles();
  }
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

void LevelControl::GoBonusLevel() {
  go_level_bonus = true;
  LoadLevel(PrefData::level_unlock());
}

void LevelControl::ClearLevel() {
  if (ObjectPool::instance) ObjectPool::instance->ReturnAllPool();
  enemies.clear();
  enemies_dead.clear();
  allies.clear();
  allies_dead.clear();
  battle_started = false;
  setActive(start_ui, true);
  if (grid) grid->ReloadLevel();
  if (camera) {
    tween::move(*camera, cam_pos, 1.0);
    tween::rotate(*camera, cam_euler, 1.0);
  }
  if (gold_level_bonus) gold_level_bonus->Stop();
}

void LevelControl::showOnlyFirstStartUiChild() {
  if (!start_ui) return;
  Transform& t = start_ui->transform();
  for (int i = 0; i < t.childCount(); ++i) t.getChild(i)->gameObject()->setActive(i == 0);
}

void LevelControl::LoadLevel(int level) {
  if (levelCount <= 0) {
    Log::error("LoadLevel: the level table is empty");
    return;
  }
  // The end-of-level flow keeps the index in range; a damaged save must not index past the table.
  if (level < 0 || level >= levelCount) {
    Log::error("LoadLevel: level index " + std::to_string(level) + " is outside 0.." + std::to_string(levelCount - 1));
    level = std::clamp(level, 0, levelCount - 1);
  }
  ClearLevel();
  if (UIController::instace) UIController::instace->ReloadLevel();
  if ((cur_level == 0 || !WinPopup::isWin) && SoundControl::instance)
    SoundControl::instance->PlayShot(SoundControl::instance->start_level, 1);
  coin = 0;
  start_at = static_cast<int32_t>(Time::time());
  if (level >= 7 && winstatus != ::winstatus::lose) {
    setActive(notbuy_animal_hotx4, false);
    int r = Random::Range(0, 3);
    setActive(notbuy_animal_hotx3, r < 2);
  } else {
    setActive(notbuy_animal_hotx4, true);
  }
  cur_level = level + 1;
  for (size_t i = 0; i < level_checks.size(); ++i)
    level_checks[i]->gameObject()->setActive(static_cast<int>(i) < cur_level % 10);
  if (new_map_progress) {
    new_map_progress->setActive(cur_level > 2);
    Transform& t = new_map_progress->transform();
    for (int i = 1; i < t.childCount(); ++i) t.getChild(i)->gameObject()->setActive(cur_level <= 32);
  }
  if (levelobj) levelobj->Reload(std::clamp(level / 3, 0, 10));
  winstatus = ::winstatus::none;

  // A layout stays active only while its bonus level is played.
  for (GameObject* layout : level_bonus) setActive(layout, false);
  if (go_level_bonus) {
    go_level_bonus = false;
    setActive(btn_summon, false);
    play_bonus_level_count++;
    if (txt_level) txt_level->text = tr("hud.bonus_level");
    if (!level_bonus.empty()) setActive(level_bonus[static_cast<size_t>(Random::Range(0, static_cast<int>(level_bonus.size())))], true);
  } else {
    if (txt_level) txt_level->text = Texts::format("hud.level", {std::to_string(cur_level)});
    restoreTeam(PrefData::current_team());
    for (const enemy_data& e : level_data->levels[static_cast<size_t>(level)].enemies) {
      auto& pools = e.animal_type == animal_type::animal ? enemy_animals_pool : enemy_humans_pool;
      size_t tier = static_cast<size_t>(e.evolution);
      if (tier >= pools.size() || !levelobj) continue;
      GameObject* clone = levelobj->Spawn(pools[tier]);
      if (Enemy* enemy = clone ? clone->getComponent<Enemy>() : nullptr)
        enemy->SetData(animal_level_data->getData(e.animal_type, e.evolution));
    }
  }
  if (tutorial) {
    tutorial->SetBtns(buy_human, notbuy_human, buy_animal, notbuy_animal);
    tutorial->LoadLevel(level);
  }
  if (hasTeam && currentTeam.positions.size() >= 15) deactiveIfAllPositionFilled();
}

// The saved team is written only by this class, but a damaged or hand-edited save must not crash
// the load: an unreadable text starts a new team, and an entry that is malformed (a number written
// as 1.0 or as text), has a cell, kind or tier out of range, or a cell already taken, is dropped
// with an error line; the rest is kept and the mended team is stored.
void LevelControl::restoreTeam(const std::string& saved) {
  std::optional<::current_team> parsed;
  size_t malformed = 0;  // entries the reader already dropped
  if (!saved.empty()) {
    std::string why;
    parsed = ::current_team::fromJson(saved, &malformed, &why);
    // One line, and the text only in part: it may be huge or not even UTF-8. The new team below
    // replaces it in the store, so a bad save is reported once, not at every start.
    if (!parsed)
      Log::error("Saved team cannot be read (" + why + "); starting a new team: " + saved.substr(0, 80) +
                 (saved.size() > 80 ? "..." : ""));
  }
  if (!parsed) {
    currentTeam = ::current_team{};
    hasTeam = true;
    if (grid && grid->grids.size() > 2) SpawnAlly(grid->grids[2], ::evolution::e1, animal_type::animal, true, false);
    showOnlyFirstStartUiChild();
    return;
  }
  currentTeam = ::current_team{};
  hasTeam = true;
  std::vector<bool> taken(grid ? grid->grids.size() : 0, false);
  bool dropped = malformed > 0;
  for (const team_position& p : parsed->positions) {
    bool cellOk = p.index_pos >= 0 && static_cast<size_t>(p.index_pos) < taken.size();
    bool typeOk = p.type == 0 || p.type == 1;
    const auto& tpl = p.type == 1 ? human_evolutions : animal_evolutions;
    bool tierOk = p.evolution >= 0 && p.evolution < 15 && static_cast<size_t>(p.evolution) < tpl.size();
    if (!cellOk || !typeOk || !tierOk || taken[static_cast<size_t>(p.index_pos)]) {
      Log::error("Saved team entry dropped (type " + std::to_string(p.type) + ", evolution " + std::to_string(p.evolution) +
                 ", cell " + std::to_string(p.index_pos) + ")");
      dropped = true;
      continue;
    }
    taken[static_cast<size_t>(p.index_pos)] = true;
    currentTeam.positions.push_back(p);
    SpawnAlly(grid->grids[static_cast<size_t>(p.index_pos)], static_cast<::evolution>(p.evolution), static_cast<animal_type>(p.type),
              false, false);
  }
  if (dropped) SaveTeam();
  if (currentTeam.positions.size() == 1 && currentTeam.positions[0].evolution == 0 && PrefData::long_coin() == 0)
    showOnlyFirstStartUiChild();
  else
    UpdatePrice();
}

void LevelControl::SaveTeam() { PrefData::set_current_team(currentTeam.toJson()); }

Ally* LevelControl::SpawnAlly(Transform* cell, ::evolution evo, animal_type type, bool addToCached, bool startAtk, bool) {
  auto& pools = type == animal_type::human ? ally_humans_pool : ally_animals_pool;
  size_t tier = static_cast<size_t>(evo);
  if (!cell || tier >= pools.size()) {
    Log::error("SpawnAlly: no template for tier " + std::to_string(tier + 1));
    return nullptr;
  }
  GameObject* clone = ObjectPool::instance->Get(pools[tier]);
  if (!clone) return nullptr;
  clone->setActive(true);
  clone->transform().setPosition(cell->position());
  clone->transform().setRotation(Quat::identity());
  Ally* ally = clone->getComponent<Ally>();
  if (!ally) return nullptr;
  ally->SetData(animal_level_data->getData(type, evo), false, addToCached);
  ally->grid = cell;
  if (startAtk) ally->StartAttack();
  if (addToCached) {
    currentTeam.positions.push_back({static_cast<int>(type), static_cast<int>(evo), grid ? grid->indexOf(cell) : -1});
    hasTeam = true;
    SaveTeam();
    if (type == animal_type::human)
      PrefData::set_human_spawn_count(PrefData::human_spawn_count() + 1);
    else
      PrefData::set_animal_spawn_count(PrefData::animal_spawn_count() + 1);
  }
  return ally;
}

std::vector<Transform*> LevelControl::GetGridAvailable() const {
  std::vector<Transform*> out;
  if (!grid) return out;
  for (Transform* cell : grid->grids) {
    bool used = std::any_of(allies.begin(), allies.end(), [cell](Ally* a) { return a->grid == cell; });
    if (!used) out.push_back(cell);
  }
  return out;
}

void LevelControl::RemoveAlly(Ally* a1) {
  // Only a unit on the grid can be deleted: one that has left it (merged, or already deleted) is in
  // its pool, and giving it back a second time would hand the same object out twice.
  if (!a1 || std::find(allies.begin(), allies.end(), a1) == allies.end()) return;
  int idx = grid ? grid->indexOf(a1->grid) : -1;
  auto& pos = currentTeam.positions;
  auto it = std::find_if(pos.begin(), pos.end(), [idx](const team_position& p) { return p.index_pos == idx; });
  if (it != pos.end()) pos.erase(it);
  SaveTeam();
  auto a = std::find(allies.begin(), allies.end(), a1);
  if (a != allies.end()) allies.erase(a);
  if (ObjectPool::instance) ObjectPool::instance->Return(a1->gameObject(), true);
  platform::Haptics::Vibrate(100);
  UpdateButtonBuy();
}

void LevelControl::AddAlly(Ally* ally) { allies.push_back(ally); }
void LevelControl::AddEnemy(Enemy* enemy) { enemies.push_back(enemy); }

void LevelControl::RemoveAlly(Ally* ally, bool isDead) {
  auto it = std::find(allies.begin(), allies.end(), ally);
  if (it != allies.end()) allies.erase(it);
  if (winstatus == ::winstatus::none && allies.empty()) {
    winstatus = ::winstatus::lose;
    end_enemy_hp = 0;
    auto copy = enemies;
    for (Enemy* e : copy) {
      e->Victory();
      if (!e->dead) end_enemy_hp += e->curhp;
    }
    if (LevelBonus::instance && gold_level_bonus) gold_level_bonus->Play();
    Ref<LevelControl> self(this);
    tween::delayedCall(2.5, [self] {
      if (LevelControl* lc = self.get(); lc && lc->gameObject()->activeInHierarchy()) lc->startRoutine(lc->IEShowLose());
    }, true);
  }
  if (isDead) allies_dead.push_back(ally);
}

void LevelControl::RemoveEnemy(Enemy* enemy, bool isDead) {
  auto it = std::find(enemies.begin(), enemies.end(), enemy);
  if (it != enemies.end()) enemies.erase(it);
  if (winstatus == ::winstatus::none && enemies.empty()) {
    winstatus = ::winstatus::win;
    auto copy = allies;
    for (Ally* a : copy) a->Victory();
    if (LevelBonus::instance && gold_level_bonus) gold_level_bonus->Play();
    Ref<LevelControl> self(this);
    tween::delayedCall(0.5, [self] {
      if (LevelControl* lc = self.get(); lc && lc->win_par) lc->win_par->Play();
    }, true);
    startRoutine(IEShowWin());
  }
  if (isDead) enemies_dead.push_back(enemy);
}

void LevelControl::Update() {
  life_time += static_cast<float>(Time::deltaTime());
  if (tutorial && life_time > (cur_level > 2 ? 0.5f : 2.0f)) setActive(btn_start, tutorial->CompleteTutorial());
  if (LevelBonus::instance) {
    for (GameObject* o : {buy_human, notbuy_human, buy_animal, notbuy_animal, buy_human2, buy_animal2, txt_all_positio_filled})
      setActive(o, false);
  }
}

// ---------------------------------------------------------------- pricing

void LevelControl::UpdatePrice() {
  int32_t a = PrefData::animal_level(), h = PrefData::human_level();
  int32_t L = PrefData::level_unlock();
  int32_t bonus = L >= 21 ? 3 : L >= 11 ? 2 : L >= 8 ? 1 : 0;
  a += bonus;
  h += bonus;
  auto price = [](int32_t tier, int32_t n) {
    // 2^tier as a single-precision float, then 64-bit (tiers are at most 15 + 3, so it is exact);
    // 20 n^2 and the sum saturate, and the price stops at kMaxUnitPrice.
    int64_t power = static_cast<int64_t>(std::pow(2.0f, static_cast<float>(tier)));
    int64_t sq = saturatingMul(saturatingMul(int64_t{n}, int64_t{n}), int64_t{20});
    return std::min(saturatingAdd(power, sq), kMaxUnitPrice);
  };
  price_animal = price(a, PrefData::animal_spawn_count());
  price_human = price(h, PrefData::human_spawn_count());
  if (PrefData::animal_spawn_count() == 1) price_animal = 2;
  price_animal = Utils::GetNumberAround(price_animal);
  price_human = Utils::GetNumberAround(price_human);
  if (txt_animal) txt_animal->text = Utils::GetNumberAroundString(price_animal);
  if (txt_human) txt_human->text = Utils::GetNumberAroundString(price_human);
  int64_t c = PrefData::long_coin();
  auto bigLabel = [c](Text* label, int64_t p) {
    if (!label) return;
    if (c >= 640 * p)
      label->text = Utils::GetNumberAroundString(640 * p);
    else if (c >= 48 * p)
      label->text = Utils::GetNumberAroundString(48 * p);
  };
  bigLabel(txt_human2, price_human);
  bigLabel(txt_animal2, price_animal);
  UpdateButtonBuy();
  if (UIController::instace) UIController::instace->UpdateAddCoinText();
}

void LevelControl::UpdateButtonBuy() {
  setActive(txt_all_positio_filled, false);
  if (PrefData::level_unlock() <= 1 && PrefData::animal_level() == 1 && PrefData::human_level() == 1) {
    for (GameObject* o : {buy_animal, notbuy_animal, buy_human, notbuy_human, buy_animal2, buy_human2}) setActive(o, false);
    return;
  }
  int64_t c = PrefData::long_coin();
  auto side = [c](int64_t p, GameObject* buy, GameObject* notbuy, GameObject* i4, GameObject* i7, GameObject* buy2) {
    bool big = false;
    if (c < p) {
      setActive(buy, false);
      setActive(notbuy, true);
    } else {
      setActive(buy, true);
      setActive(notbuy, false);
      if (c >= 640 * p) {
        setActive(i4, false);
        setActive(i7, true);
        big = true;
      } else if (c >= 48 * p) {
        setActive(i4, true);
        setActive(i7, false);
        big = true;
      }
    }
    setActive(buy2, big);
  };
  side(price_animal, buy_animal, notbuy_animal, i_animal4, i_animal7, buy_animal2);
  side(price_human, buy_human, notbuy_human, i_human4, i_human7, buy_human2);
  if (GetGridAvailable().empty()) deactiveIfAllPositionFilled();
}

void LevelControl::deactiveIfAllPositionFilled() {
  for (GameObject* o : {buy_animal, notbuy_animal, buy_human, notbuy_human, buy_animal2, buy_human2}) setActive(o, false);
  setActive(txt_all_positio_filled, true);
}

