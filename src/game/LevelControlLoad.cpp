// LevelControl: building a level on the stage, from a clear stage to the restored team and the
// level's enemies.
#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Texts.h"
#include "engine/ui/Graphic.h"
#include "engine/tween/Tween.h"
#include "foundation/ObjectPool.h"
#include "game/AnimalLevelData.h"
#include "game/GridSelection.h"
#include "game/Level.h"
#include "game/LevelControl.h"
#include "game/LevelData.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "units/Enemy.h"
#include "units/Tutorial.h"

using namespace engine;

static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void LevelControl::GoBonusLevel() {
  go_level_bonus = true;
  LoadLevel(PrefData::level_unlock());
}

void LevelControl::ClearLevel() {
  if (ObjectPool::instance) ObjectPool::instance->ReturnAllPool();
  model_->ClearRegistries();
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
  model_->events.publish(level_events::LevelLoading{level});
  if ((cur_level == 0 || !LevelModel::last_battle_won) && SoundControl::instance)
    SoundControl::instance->PlayShot(SoundControl::instance->start_level, 1);
  start_at = static_cast<int32_t>(Time::time());
  if (level >= 7 && winstatus != ::winstatus::lose) {
    setActive(notbuy_animal_hotx4, false);
    int r = Random::Range(0, 3);
    setActive(notbuy_animal_hotx3, r < 2);
  } else {
    setActive(notbuy_animal_hotx4, true);
  }
  model_->BeginLevel(level);
  for (size_t i = 0; i < level_checks.size(); ++i)
    level_checks[i]->gameObject()->setActive(static_cast<int>(i) < cur_level % 10);
  if (new_map_progress) {
    new_map_progress->setActive(cur_level > 2);
    Transform& t = new_map_progress->transform();
    for (int i = 1; i < t.childCount(); ++i) t.getChild(i)->gameObject()->setActive(cur_level <= 32);
  }
  if (levelobj) levelobj->Reload(std::clamp(level / 3, 0, 10));
  model_->ResetResult();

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
      if (Enemy* enemy = clone ? clone->getComponent<Enemy>() : nullptr) {
        enemy->model = model_.get();
        enemy->SetData(animal_level_data->getData(e.animal_type, e.evolution));
      }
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
  model_->NewTeam();
  if (!parsed) {
    if (grid && grid->grids.size() > 2) SpawnAlly(grid->grids[2], ::evolution::e1, animal_type::animal, true, false);
    showOnlyFirstStartUiChild();
    return;
  }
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
    model_->KeepRestored(p);
    SpawnAlly(grid->grids[static_cast<size_t>(p.index_pos)], static_cast<::evolution>(p.evolution), static_cast<animal_type>(p.type),
              false, false);
  }
  if (dropped) SaveTeam();
  if (currentTeam.positions.size() == 1 && currentTeam.positions[0].evolution == 0 && PrefData::long_coin() == 0)
    showOnlyFirstStartUiChild();
  else
    UpdatePrice();
}
