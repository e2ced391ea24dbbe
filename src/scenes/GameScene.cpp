#include "scenes/GameScene.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "foundation/ButtonEffectLogic.h"
#include "foundation/ObjectPool.h"
#include "foundation/UIManager.h"
#include "game/GridSelection.h"
#include "game/Level.h"
#include "game/LevelControl.h"
#include "game/SceneData.h"
#include "game/SoundControl.h"
#include "meta/PanelMoney.h"
#include "meta/UIController.h"
#include "scenes/GameLayers.h"
#include "scenes/UnitTemplates.h"
#include "units/Tutorial.h"

using namespace engine;

namespace scenes {
namespace {

GameObject* worldChild(const std::string& name, Transform* parent, Vec3 pos) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setLocalPosition(pos);
  return o;
}

Text* label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, int fontSize = 40) {
  GameObject* o = createUiObject(name, parent, pos, size);
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

GameObject* button(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
  GameObject* o = createUiObject(name, parent, pos, size);
  o->addComponent<Image>()->color = color;
  o->addComponent<ButtonEffectLogic>();
  return o;
}

GameObject* badge(const std::string& name, Transform* parent, Vec2 pos, const std::string& text, Color color) {
  GameObject* o = createUiObject(name, parent, pos, {90, 50});
  auto* img = o->addComponent<Image>();
  img->color = color;
  img->raycastTarget = false;
  label("text", &o->transform(), {0, 0}, {90, 50}, text, 28);
  return o;
}

void buildSound() {
  GameObject* o = GameObject::create("SoundControl");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(o->addComponent<AudioSource>());
  auto* s = o->addComponent<SoundControl>();
  s->sound_sources = sources;
  auto clip = [](const char* name, double len) { return std::make_shared<AudioClip>(AudioClip{name, len}); };
  s->click = clip("click", 0.08);
  s->bowing = clip("bowing", 0.25);
  s->collect_coin = clip("collect_coin", 0.5);
  s->lose = clip("lose", 1.2);
  s->win = clip("win", 1.2);
  s->newlevel = clip("newlevel", 0.8);
  s->wheel = clip("wheel", 0.4);
  s->start_level = clip("start_level", 0.9);
  s->die = clip("die", 0.4);
}

}  // namespace

void buildSplashScene() {
  GameObject* canvas = createCanvas("SplashCanvas", {1080, 1920});
  auto* loader = canvas->addComponent<SceneData>();
  GameObject* panel = createUiObject("content", &canvas->transform());
  panel->getComponent<RectTransform>()->stretch();
  panel->addComponent<Image>()->color = Color{0.16f, 0.2f, 0.3f};
  label("title", &panel->transform(), {0, 200}, {900, 160}, "Plonko Gurbit", 96);
  loader->txtLoading = label("txtLoading", &panel->transform(), {0, -300}, {700, 80}, "Loading 0%", 48);
  loader->content = panel;
  panel->setActive(false);
}

void buildGameScene(const GameContent& content) {
  defineGameLayers();
  const StageData& stage = content.stage;

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  cam->transform().setPosition(stage.camera_home.position);
  cam->transform().setEulerAngles(stage.camera_home.euler);

  GameObject* poolObj = GameObject::create("ObjectPool");
  poolObj->addComponent<ObjectPool>();
  buildSound();

  // Stage: enemy slots (each with a hidden marker) and the scenery maps.
  GameObject* levelObj = GameObject::create("Level");
  auto* level = levelObj->addComponent<Level>();
  for (size_t i = 0; i < stage.slots.size(); ++i) {
    GameObject* slot = worldChild("slot" + std::to_string(i), &levelObj->transform(), stage.slots[i]);
    GameObject* marker = worldChild("marker", &slot->transform(), {});
    marker->addComponent<ShapeRenderer>()->shape = Shape::Quad;
    level->slots.push_back(&slot->transform());
  }
  for (const StageMap& m : stage.maps) {
    GameObject* map = worldChild("map_" + m.name, &levelObj->transform(), {0, -0.01f, 0});
    auto* ground = map->addComponent<ShapeRenderer>();
    ground->shape = Shape::Plane;
    ground->size = {24, 1, 34};
    ground->color = m.ground;
    level->maps.push_back(map);
  }

  // The grid of 15 cells.
  GameObject* gridObj = GameObject::create("GridSelection");
  auto* grid = gridObj->addComponent<GridSelection>();
  GameObject* cells = worldChild("cells", &gridObj->transform(), {});
  grid->gridRoot = cells;
  for (size_t i = 0; i < stage.grid_cells.size(); ++i) {
    GameObject* cell = worldChild("cell" + std::to_string(i), &cells->transform(), stage.grid_cells[i]);
    cell->setLayer(kGridLayer);
    auto* box = cell->addComponent<BoxCollider>();
    box->size = {stage.cell_size, 0.1f, stage.cell_size};
    box->isTrigger = true;  // found by the pointer's ray; units stand on it without being pushed
    auto* quad = cell->addComponent<ShapeRenderer>();
    quad->shape = Shape::Quad;
    quad->size = {stage.cell_size, 1, stage.cell_size};
    quad->color = Color{1, 1, 1, 0.35f};
    grid->grids.push_back(&cell->transform());
  }

  // UI: the popup root, the HUD and the pre-battle group.
  GameObject* canvas = createCanvas("Canvas", {1080, 1920});
  canvas->addComponent<UIManager>();
  Transform* ui = &canvas->transform();

  GameObject* hud = createUiObject("HUD", ui);
  hud->getComponent<RectTransform>()->stretch();
  auto* uic = hud->addComponent<UIController>();
  GameObject* coinPanel = createUiObject("PanelMoney", &hud->transform(), {-300, 880}, {320, 90});
  coinPanel->addComponent<Image>()->color = Color{0, 0, 0, 0.4f};
  auto* money = coinPanel->addComponent<PanelMoney>();
  money->txt_coin = label("txt_coin", &coinPanel->transform(), {20, 0}, {260, 80}, "0");
  uic->panelMoney = money;
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = createUiObject("key_slot" + std::to_string(i), &hud->transform(), {250.0f + 90.0f * i, 880}, {80, 80});
    GameObject* full = createUiObject("key", &slot->transform(), {}, {70, 70});
    full->addComponent<Image>()->color = Color{1, 0.8f, 0.1f};
    GameObject* empty = createUiObject("empty", &slot->transform(), {}, {70, 70});
    empty->addComponent<Image>()->color = Color{0.3f, 0.3f, 0.3f, 0.8f};
    uic->key_slots.push_back(&slot->transform());
  }

  auto* lc = GameObject::create("LevelControl")->addComponent<LevelControl>();
  lc->txt_level = label("txt_level", &hud->transform(), {0, 760}, {600, 100}, "", 64);
  for (int i = 0; i < 10; ++i) {
    GameObject* mark = createUiObject("level_check" + std::to_string(i), &hud->transform(), {-270.0f + 60.0f * i, 680}, {40, 40});
    mark->addComponent<Image>()->color = Color{1, 0.9f, 0.3f};
    lc->level_checks.push_back(&mark->transform());
  }
  GameObject* progress = createUiObject("new_map_progress", &hud->transform(), {0, 620}, {600, 30});
  progress->addComponent<Image>()->color = Color{0.2f, 0.2f, 0.2f, 0.6f};
  createUiObject("bar", &progress->transform(), {}, {600, 30})->addComponent<Image>()->color = Color{0.4f, 0.8f, 1.0f};
  label("label", &progress->transform(), {0, 40}, {600, 40}, "New map", 28);
  lc->new_map_progress = progress;
  lc->btn_summon = button("btn_summon", &hud->transform(), {420, 600}, {160, 160}, Color{0.7f, 0.4f, 0.9f});
  label("text", &lc->btn_summon->transform(), {}, {160, 60}, "召唤", 36);

  GameObject* startUi = createUiObject("start_ui", ui);
  startUi->getComponent<RectTransform>()->stretch();
  lc->start_ui = startUi;
  GameObject* startGroup = createUiObject("start_group", &startUi->transform());
  startGroup->getComponent<RectTransform>()->stretch();
  lc->btn_start = button("btn_start", &startGroup->transform(), {0, -820}, {420, 150}, Color{0.2f, 0.75f, 0.3f});
  label("text", &lc->btn_start->transform(), {}, {420, 120}, "开始", 64);
  GameObject* buyGroup = createUiObject("buy_group", &startUi->transform());
  buyGroup->getComponent<RectTransform>()->stretch();
  Transform* bg = &buyGroup->transform();
  const Color buyColor{0.95f, 0.75f, 0.2f}, greyColor{0.55f, 0.55f, 0.55f};
  lc->buy_animal = button("buy_animal", bg, {-280, -620}, {380, 150}, buyColor);
  lc->txt_animal = label("txt_animal", &lc->buy_animal->transform(), {30, 0}, {260, 100}, "0");
  lc->notbuy_animal = button("notbuy_animal", bg, {-280, -620}, {380, 150}, greyColor);
  label("text", &lc->notbuy_animal->transform(), {}, {360, 100}, "▶ x4", 40);
  lc->notbuy_animal_hotx4 = badge("notbuy_animal_hotx4", &lc->notbuy_animal->transform(), {150, 60}, "x4", Color{1, 0.3f, 0.2f});
  lc->notbuy_animal_hotx3 = badge("notbuy_animal_hotx3", &lc->notbuy_animal->transform(), {150, 60}, "x3", Color{1, 0.5f, 0.2f});
  lc->buy_human = button("buy_human", bg, {280, -620}, {380, 150}, buyColor);
  lc->txt_human = label("txt_human", &lc->buy_human->transform(), {30, 0}, {260, 100}, "0");
  lc->notbuy_human = button("notbuy_human", bg, {280, -620}, {380, 150}, greyColor);
  label("text", &lc->notbuy_human->transform(), {}, {360, 100}, "▶ x3", 40);
  lc->buy_animal2 = button("buy_animal2", bg, {-280, -440}, {380, 130}, Color{1.0f, 0.6f, 0.2f});
  lc->txt_animal2 = label("txt_animal2", &lc->buy_animal2->transform(), {40, 0}, {240, 90}, "0", 36);
  lc->i_animal4 = badge("i_animal4", &lc->buy_animal2->transform(), {-130, 0}, "4", Color{0.8f, 0.5f, 0.2f});
  lc->i_animal7 = badge("i_animal7", &lc->buy_animal2->transform(), {-130, 0}, "7", Color{0.9f, 0.3f, 0.1f});
  lc->buy_human2 = button("buy_human2", bg, {280, -440}, {380, 130}, Color{1.0f, 0.6f, 0.2f});
  lc->txt_human2 = label("txt_human2", &lc->buy_human2->transform(), {40, 0}, {240, 90}, "0", 36);
  lc->i_human4 = badge("i_human4", &lc->buy_human2->transform(), {-130, 0}, "4", Color{0.3f, 0.5f, 0.8f});
  lc->i_human7 = badge("i_human7", &lc->buy_human2->transform(), {-130, 0}, "7", Color{0.2f, 0.3f, 0.9f});
  lc->txt_all_positio_filled = label("txt_all_positio_filled", bg, {0, -620}, {800, 100}, "All positions filled", 44)->gameObject();
  lc->txt_all_positio_filled->setActive(false);

  // Effects of the controller.
  lc->win_par = worldChild("win_par", nullptr, {0, 2, 0})->addComponent<ParticleSystem>();
  lc->win_par->duration = 2.0;
  lc->gold_level_bonus = worldChild("gold_level_bonus", nullptr, {0, 2, 0})->addComponent<ParticleSystem>();
  lc->gold_level_bonus->loop = true;

  lc->tutorial = GameObject::create("Tutorial")->addComponent<Tutorial>();
  lc->levelobj = level;
  lc->grid = grid;
  lc->level_data = &content.levels;
  lc->animal_level_data = &content.units;
  for (int tier = 0; tier < GameContent::kTiers; ++tier) {
    lc->enemy_animal_evolutions.push_back(makeEnemyTemplate(content.templates.animal, ::animal_type::animal, tier));
    lc->enemy_human_evolutions.push_back(makeEnemyTemplate(content.templates.human, ::animal_type::human, tier));
    lc->animal_evolutions.push_back(makeAllyTemplate(content.templates.animal, ::animal_type::animal, tier));
    lc->human_evolutions.push_back(makeAllyTemplate(content.templates.human, ::animal_type::human, tier));
  }
}

void registerScenes(std::shared_ptr<const GameContent> content) {
  SceneManager& sm = Engine::instance().scenes();
  sm.registerScene(0, "Splash", [] { buildSplashScene(); });
  sm.registerScene(1, "Home", [content] { buildGameScene(*content); });
}

}  // namespace scenes
