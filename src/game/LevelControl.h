#pragma once
// The director of the game scene: builds each level on the stage, spawns and returns the units,
// carries out purchases, merges and the battle's start, and presents the battle's end. The level's
// state (registries, team, wallets, prices, phase) is kept by its LevelModel, shared with the game
// scene; the fields below of the same names are that model's state, under the names the HUD, the
// popups and the scripts use.
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/GameTypes.h"
#include "game/LevelModel.h"
#include "game/TeamData.h"

namespace engine {
class Text;
class ParticleSystem;
}  // namespace engine
class Level;
struct LevelData;
struct AnimalLevelData;
class Pool;
class Ally;
class Enemy;
class GridSelection;
class Tutorial;

class LevelControl : public engine::Component {
  std::shared_ptr<LevelModel> model_;  // first: the state references below are bound to it

 public:
  explicit LevelControl(std::shared_ptr<LevelModel> model = std::make_shared<LevelModel>());
  LevelModel& model() { return *model_; }
  const std::shared_ptr<LevelModel>& sharedModel() const { return model_; }

  static LevelControl* instance;
  static int32_t levelCount;

  engine::GameObject* start_ui = nullptr;
  Level* levelobj = nullptr;
  const LevelData* level_data = nullptr;
  const AnimalLevelData* animal_level_data = nullptr;
  std::vector<engine::TemplatePtr> enemy_animal_evolutions, enemy_human_evolutions, animal_evolutions, human_evolutions;
  std::vector<std::shared_ptr<Pool>> enemy_animals_pool, enemy_humans_pool, ally_animals_pool, ally_humans_pool;
  engine::GameObject *buy_human = nullptr, *notbuy_human = nullptr, *buy_animal = nullptr, *notbuy_animal = nullptr;
  engine::GameObject *buy_human2 = nullptr, *buy_animal2 = nullptr;
  engine::GameObject* btn_start = nullptr;
  engine::GameObject* txt_all_positio_filled = nullptr;
  engine::GameObject *notbuy_animal_hotx4 = nullptr, *notbuy_animal_hotx3 = nullptr;
  engine::Text *txt_human = nullptr, *txt_animal = nullptr, *txt_human2 = nullptr, *txt_animal2 = nullptr;
  engine::GameObject *i_animal4 = nullptr, *i_animal7 = nullptr, *i_human4 = nullptr, *i_human7 = nullptr;
  engine::GameObject* btn_summon = nullptr;
  engine::GameObject* new_map_progress = nullptr;
  engine::Text* txt_level = nullptr;
  engine::ParticleSystem* win_par = nullptr;
  std::vector<engine::Transform*> level_checks;
  std::vector<Enemy*>& enemies;
  std::vector<Enemy*>& enemies_dead;
  std::vector<Ally*>& allies;
  std::vector<Ally*>& allies_dead;
  GridSelection* grid = nullptr;
  int64_t& coin;
  ::winstatus& winstatus;
  ::current_team& currentTeam;
  bool& hasTeam;  // currentTeam has been set by a level load
  int64_t& price_animal;
  int64_t& price_human;
  // The highest unit price: every amount made of a price (the big purchases, 48 and 640 times it,
  // and the video's 2 x 640 times it) still fits in 64 bits.
  static constexpr int64_t kMaxUnitPrice = INT64_MAX / (2 * 640);
  Tutorial* tutorial = nullptr;
  int32_t& cur_level;
  int32_t start_at = 0;
  engine::Transform* camera = nullptr;
  engine::Vec3 cam_pos, cam_euler;
  int32_t total_enemy_hp = 0;
  int32_t end_enemy_hp = 0;
  std::vector<engine::GameObject*> level_bonus;
  engine::ParticleSystem* gold_level_bonus = nullptr;
  bool go_level_bonus = false;
  int32_t play_bonus_level_count = 0;
  float life_time = 0;
  // StartBattle has run since the last level load (the pre-battle UI is hidden at other times too,
  // during a new unit's close-up).
  bool& battle_started;
  // Where the camera looks down on the field from in battle.
  static constexpr engine::Vec3 kBattleCameraPosition{0, 16.76f, -11.09f};
  // A battle is being fought: started and not yet decided.
  bool BattleRunning() const { return model_->BattleRunning(); }

  static constexpr int32_t bonus_price4 = 48;
  static constexpr int32_t bonus_price7 = 640;
  int64_t animalPrice4() const { return price_animal * 48; }
  int64_t animalPrice7() const { return price_animal * 640; }
  int64_t humanPrice4() const { return price_human * 48; }
  int64_t humanPrice7() const { return price_human * 640; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void LoadLevel(int level);
  // Loads the bonus level at once (a scene button's entry without the offer).
  void GoBonusLevel();
  void ClearLevel();
  Ally* SpawnAlly(engine::Transform* cell, ::evolution evo, animal_type type, bool addToCached, bool startAtk, bool is_merge = false);
  std::vector<engine::Transform*> GetGridAvailable() const;
  void RemoveAlly(Ally* a1);
  void AddAlly(Ally* ally);
  void RemoveAlly(Ally* ally, bool isDead);
  void AddEnemy(Enemy* enemy);
  void RemoveEnemy(Enemy* enemy, bool isDead);

  // Grid changes and merges.
  void MoveAllyToNewGrid(engine::Transform* oldGrid, engine::Transform* newGrid);
  void Merge(Ally* a1, Ally* a2, animal_type animalType);
  engine::Routine IEPanCamera(Ally* ally, bool showNewLevel, int newLevel);

  // Purchases.
  void BuyAnimal();
  void BuyBow();
  void BuyAnimal2();
  void BuyBow2();
  void BuyAnimalGem(int index);
  void BuyBowGem(int index);
  void SpawnMultipleAlly(animal_type type, ::evolution e, int count);
  void BuyAnimalByAds();
  void BuyBowByAds();
  // One extra tier-1 animal that joins the running battle, for a rewarded video.
  void AddAllyInBattle();

  // Battle.
  void StartBattle();

  // Pricing and buy-button visibility.
  void UpdatePrice();
  void UpdateButtonBuy();
  void deactiveIfAllPositionFilled();

  // End-of-battle presentations (started when a registry empties).
  engine::Routine IEShowWin();
  engine::Routine IEShowLose();

  // Stores currentTeam under the saved-team key.
  void SaveTeam();

 private:
  std::vector<EventChannel::Subscription> subscriptions_;
  engine::Routine StartUp();
  // The battle was decided: the units' poses, the effects and the end presentation.
  void onLevelEnded(::winstatus result);
  void restoreTeam(const std::string& saved);
  // Buys one unit for coins: tier 1 at the tier-1 price, or big (tier 4 or 7, by the icon shown) at
  // 48 or 640 times it.
  void buyForCoins(animal_type kind, bool big);
  void buyWithGems(animal_type kind, int index);
  void removeTeamEntryAt(int cellIndex);
  void showOnlyFirstStartUiChild();
};
