/*
 * Builds the splash and the game scene in code: objects, components and the pointers between them.
 * registerScenes stores a builder for each, and the game builder lays out camera, stage, grid,
 * HUD, pre-battle UI, popups and unit templates in that sequence. The order matters twice: later
 * children of the canvas show above earlier ones, and some wiring reads what a previous helper
 * stored in UIController. Controller, grid, HUD and tutorial meet in one LevelModel created here.
 * Scene objects keep pointers into the loaded content, which must therefore outlive the scene.
 */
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
#include "engine/ui/Canvas.h"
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
#include "scenes/BattleOnlyUi.h"
#include "scenes/BonusLevelScene.h"
#include "scenes/CameraFit.h"
#include "scenes/ResultPopupScene.h"
#include "scenes/GameLayers.h"
#include "scenes/MetaPopupsScene.h"
#include "scenes/SceneWidgets.h"
#include "scenes/ServicesScene.h"
#include "scenes/UnitTemplates.h"
#include "units/DeletePopup.h"
#include "units/Deleting.h"
#include "units/Tutorial.h"
#include "units/UnitFigure.h"
#include "engine/scene/Layers.h"
#include "engine/text/Texts.h"
#include "meta/NotiPopup.h"
#include "meta/PanelGem.h"
#include "meta/BonusLevelPopup.h"
#include "meta/WinPopup.h"

using namespace engine;

namespace scenes {
namespace {

// Gives the one SoundControl four audio sources, so that several sounds have a source to play on
// at the same time.
void buildSound() {
  GameObject* o = GameObject::create("SoundControl");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(o->addComponent<AudioSource>());
  auto* s = o->addComponent<SoundControl>();
  s->sound_sources = sources;
  // The number is the clip's length in seconds, written by hand here, so it has to be changed
  // along with the sound.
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


// The toast, built last so that it shows over every popup.
void buildToast(Transform* ui, UIController* uic) {
  GameObject* noti = createUiObject("NotiPopup", ui, {0, 200}, {900, 120});
  auto* np = noti->addComponent<NotiPopup>();
  // The visible part is a child of the object that holds the component, so the picture and text
  // can be handled through np->main apart from the toast itself.
  GameObject* notiMain = createUiObject("main", &noti->transform(), {0, 0}, {900, 120});
  auto* notiBack = notiMain->addComponent<Image>();
  notiBack->color = Color{0, 0, 0, 0.6f};
  notiBack->raycastTarget = false;  // taps go through to the popup buttons under the toast
  np->main = notiMain->getComponent<RectTransform>();
  np->txtNoti = label("txtNoti", &notiMain->transform(), {}, {880, 110}, "", 44);
  // Starts hidden; UIController receives the component pointer and can reach the toast although it
  // is inactive.
  noti->setActive(false);
  uic->NotiPopup = np;

}

// Creates the delete zone, its confirmation popup and the result popup, and leaves them in uic.
// buildGameScene reads btn_delete and deletePopup from there afterwards, so this has to run before
// that wiring.
void buildPopups(Transform* ui, UIController* uic) {
  // The delete zone, off the "UI" layer so the grid keeps following the pointer over it.
  GameObject* del = createUiObject("btn_delete", ui, {380, -300}, {200, 200});
  del->setLayer(Layers::kDefault);
  // Its first child is the disc the zone tints: white, and red while the held unit is over it.
  GameObject* glow = createUiObject("glow", &del->transform(), {}, {200, 200});
  // The layer is set on each child as well as on the parent; a child left on the "UI" layer would
  // stop the grid from following the pointer there.
  glow->setLayer(Layers::kDefault);
  glow->addComponent<Image>()->sprite = "circle";
  GameObject* delIcon = createUiObject("icon", &del->transform(), {}, {170, 170});
  delIcon->setLayer(Layers::kDefault);
  delIcon->addComponent<Image>()->sprite = "trash";
  del->addComponent<Deleting>();
  del->setActive(false);
  uic->btn_delete = del;

  GameObject* delRoot = popupRoot("DeletePopup", ui, Color{0.95f, 0.9f, 0.85f});
  auto* dp = delRoot->addComponent<DeletePopup>();
  // popupRoot has to supply a child called "main": the result is used straight away without a null
  // check, so renaming that child breaks this popup.
  Transform* delMain = delRoot->transform().find("main");
  dp->main = delMain;
  label("title", delMain, {0, 400}, {800, 100}, engine::tr("delete.title"), 56)->color = Color::black();
  GameObject* icon = createUiObject("img_icon", delMain, {0, 80}, {300, 300});
  dp->img_icon = icon->addComponent<Image>();
  // Adds names in tier order, so index 0 is "animal_e1" and index 14 is "animal_e15". A unit's
  // zero-based tier picks its picture directly.
  for (int t = 1; t <= GameContent::kTiers; ++t) {
    dp->animals.push_back("animal_e" + std::to_string(t));
    dp->humans.push_back("human_e" + std::to_string(t));
  }
  GameObject* confirm = button("btn_confirm", delMain, {-200, -380}, {320, 130}, Color{0.9f, 0.3f, 0.3f});
  label("text", &confirm->transform(), {}, {300, 100}, engine::tr("delete.confirm"), 48);
  onClick(confirm, [dp] { dp->Confirm(); });
  GameObject* close = button("btn_close", delMain, {200, -380}, {320, 130}, Color{0.6f, 0.6f, 0.6f});
  label("text", &close->transform(), {}, {300, 100}, engine::tr("delete.keep"), 48);
  // Closing only hides the popup; the deletion hangs on Confirm alone.
  onClick(close, [dp] { dp->Hide(); });
  delRoot->setActive(false);
  uic->deletePopup = dp;

  uic->winPopup = buildResultPopup(ui);
}

// The HUD's own buttons: settings, add coins by video, lucky wheel, collection and summon.
// A round HUD button: its picture above its label.
void roundIcon(GameObject* b, const char* sprite, const std::string& text) {
  b->getComponent<Image>()->sprite = "round";
  // Sizes follow from the button. For 160 x 160 the picture is about 109 wide and sits 13 above
  // the middle, while the label lies 62 below it in font size 35.
  Vec2 size = b->getComponent<RectTransform>()->sizeDelta;
  auto* icon = createUiObject("icon", &b->transform(), {0, size.y * 0.08f}, {size.x * 0.68f, size.y * 0.68f})->addComponent<Image>();
  icon->sprite = sprite;
  // Lets a tap on the picture reach the button behind it.
  icon->raycastTarget = false;
  if (!text.empty()) label("text", &b->transform(), {0, -size.y * 0.39f}, {size.x * 1.3f, size.y * 0.35f}, text, static_cast<int>(size.y * 0.22f));
}

// Fills in the HUD buttons that UIController handles. The summon button comes from the caller
// because LevelControl holds it as well; here it gets its "new" badge and its action.
void buildHudButtons(Transform* hud, UIController* uic, GameObject* summon) {
  GameObject* setting = button("btn_setting", hud, {-470, 760}, {110, 110}, Color{0.5f, 0.5f, 0.55f});
  roundIcon(setting, "settings", "");
  onClick(setting, [uic] { uic->ShowSetting(); });
  uic->btn_add_coin = button("btn_add_coin", hud, {-400, 600}, {240, 110}, Color{0.95f, 0.6f, 0.15f});
  GameObject* video = createUiObject("icon", &uic->btn_add_coin->transform(), {-85, 0}, {56, 56});
  video->addComponent<Image>()->sprite = "video";
  video->getComponent<Image>()->raycastTarget = false;
  // The "+0" is a placeholder until UIController writes the real amount.
  uic->txt_add_coin = label("txt_add_coin", &uic->btn_add_coin->transform(), {30, 0}, {170, 80}, "+0", 36);
  onClick(uic->btn_add_coin, [uic] { uic->ShowAddCoin(); });
  uic->btn_lucky_wheel = button("btn_lucky_wheel", hud, {-420, 420}, {180, 180}, Color{0.9f, 0.35f, 0.5f});
  roundIcon(uic->btn_lucky_wheel, "wheel", "");
  uic->txt_lucky_wheel_cd = label("txt_lucky_wheel_cd", &uic->btn_lucky_wheel->transform(), {0, -70}, {240, 56}, engine::tr("hud.free_spin"), 30);
  onClick(uic->btn_lucky_wheel, [uic] { uic->BtnLuckyWheel(); });
  uic->btn_card = button("btn_card", hud, {420, 420}, {160, 160}, Color{0.35f, 0.6f, 0.9f});
  roundIcon(uic->btn_card, "collection", engine::tr("hud.collection"));
  onClick(uic->btn_card, [uic] { uic->ShowDictionary(); });
  uic->btn_summon = summon;
  uic->new_summon = badge("new_summon", &summon->transform(), {55, 60}, engine::tr("hud.new"), Color{1, 0.25f, 0.2f});
  // Hidden at first, so a player without anything new to summon sees no badge.
  uic->new_summon->setActive(false);
  onClick(summon, [uic] { uic->ShowSummon(); });
}

// Builds the overlay with its guides switched off and returns the component; the caller still has
// to set its model and grid.
Tutorial* buildTutorial(Transform* ui) {
  GameObject* o = createUiObject("Tutorial", ui);
  o->getComponent<RectTransform>()->stretch();
  auto* t = o->addComponent<Tutorial>();
  GameObject* fade = createUiObject("fade_button", &o->transform());
  fade->getComponent<RectTransform>()->stretch();
  auto* fadeImg = fade->addComponent<Image>();
  fadeImg->color = Color{0, 0, 0, 0.35f};
  // The dimming layer covers the whole screen, so it must not take taps, or the button the player
  // is guided to could not be pressed.
  fadeImg->raycastTarget = false;
  fade->setActive(false);
  t->fade_button = fade;
  // Makes one hidden arrow that ignores taps. The angle turns it around the z axis in degrees: 0
  // leaves the picture as drawn, -30 tilts it clockwise.
  auto arrow = [&](const char* name, Vec2 pos, float angle) {
    GameObject* a = createUiObject(name, &o->transform(), pos, {300, 90});
    auto* img = a->addComponent<Image>();
    img->sprite = "arrow";
    img->color = Color{1, 0.9f, 0.2f};
    img->raycastTarget = false;
    a->transform().setLocalEulerAngles({0, 0, angle});
    a->setActive(false);
    return a;
  };
  t->arrow_merge = arrow("arrow_merge", {0, -150}, 0);
  t->arrow_move_animal = arrow("arrow_move_animal", {-150, -250}, -30);
  return t;
}
}  // namespace

// The splash's title art, on a canvas of its own below the loader's (which outlives the splash
// scene): sky and meadow, the title on its ribbon, and an ally and an enemy facing each other
// over crossed swords. It is there from the first frame, behind the consent question too.
void buildSplashArt() {
  GameObject* canvas = createCanvas("SplashArtCanvas", {1080, 1920}, -1);
  GameObject* sky = createUiObject("sky", &canvas->transform());
  sky->getComponent<RectTransform>()->stretch();
  sky->addComponent<Image>()->color = Color{0.42f, 0.72f, 0.95f};
  // At 4000 units it is far wider than the 1080 of the design, so wide windows show no bare edge
  // beside it.
  GameObject* meadow = createUiObject("meadow", &canvas->transform(), {0, -700}, {4000, 1000});
  meadow->addComponent<Image>()->color = Color{0.45f, 0.72f, 0.3f};
  GameObject* main = createUiObject("main", &canvas->transform(), {0, 0}, {1080, 1920});
  label("title", &main->transform(), {0, 560}, {860, 170}, engine::tr("splash.title"), 100)->bold = true;
  // Pictures are decoration only and leave taps to whatever lies behind them.
  auto art = [&](const char* name, const char* sprite, Vec2 at, float size) {
    auto* img = createUiObject(name, &main->transform(), at, {size, size})->addComponent<Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
  };
  art("cloud_left", "cloud", {-330, 820}, 220);
  art("cloud_right", "cloud", {360, 300}, 180);
  art("ally", "human_e13", {-270, -80}, 420);
  art("enemy", "enemy_animal_e14", {270, -80}, 420);
  art("swords", "swords", {0, 60}, 260);
  art("sparkle", "sparkle", {0, 300}, 120);
}

void buildSplashScene() {
  buildServices();
  buildSplashArt();
  GameObject* canvas = createCanvas("SplashCanvas", {1080, 1920});
  auto* loader = canvas->addComponent<SceneData>();
  // The loading line over the title art.
  GameObject* panel = createUiObject("content", &canvas->transform());
  panel->getComponent<RectTransform>()->stretch();
  // Formats the same text with "0" that the loader shows progress in, so the line is complete from
  // the start.
  loader->txtLoading = label("txtLoading", &panel->transform(), {0, -600}, {700, 80}, engine::Texts::format("splash.loading", {"0"}), 48);
  loader->content = panel;
  // The loading line stays hidden until the loader, which holds it as content, shows it.
  panel->setActive(false);
}

// The content is taken by reference and parts of it are kept as raw pointers, so the caller must
// hold it for as long as the scene lives.
void buildGameScene(const GameContent& content) {
  // Layers are named before the first object is put on one.
  defineGameLayers();
  buildServices();
  const StageData& stage = content.stage;

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  // Wide enough that the grid's outer columns stay in view in a 9:16 portrait screen, and wider
  // in narrower screens.
  cam->addComponent<Camera>()->fieldOfView = 70;
  // CameraFit looks for the Camera on its own object and does nothing without one, so the two
  // belong together here. It takes over the angle from then on, and its own default of 70 has to
  // match the value above.
  cam->addComponent<CameraFit>();
  cam->transform().setPosition(stage.camera_home.position);
  cam->transform().setEulerAngles(stage.camera_home.euler);

  GameObject* poolObj = GameObject::create("ObjectPool");
  poolObj->addComponent<ObjectPool>();
  buildSound();

  // Stage: enemy slots (each with a hidden marker) and the scenery maps.
  GameObject* levelObj = GameObject::create("Level");
  auto* level = levelObj->addComponent<Level>();
  // Slots keep the order of the stage file. GameContent::load has made sure there are at least as
  // many as any level has enemies, and CameraFit reads the same list as ground to keep in view.
  for (size_t i = 0; i < stage.slots.size(); ++i) {
    GameObject* slot = worldChild("slot" + std::to_string(i), &levelObj->transform(), stage.slots[i]);
    GameObject* marker = worldChild("marker", &slot->transform(), {});
    marker->addComponent<ShapeRenderer>()->shape = Shape::Quad;
    level->slots.push_back(&slot->transform());
  }
  for (const StageMap& m : stage.maps) {
    // The planes share one spot, 0.01 below the slots' zero height, so that flat markings at
    // height 0 do not flicker against them.
    GameObject* map = worldChild("map_" + m.name, &levelObj->transform(), {0, -0.01f, 0});
    auto* ground = map->addComponent<ShapeRenderer>();
    ground->shape = Shape::Plane;
    ground->size = {24, 1, 34};
    ground->color = m.ground;
    level->maps.push_back(map);
  }

  // The ground under everything: the grid's pointer ray lands on it between cells.
  GameObject* ground = worldChild("ground", &levelObj->transform(), {0, -0.06f, 0});
  auto* groundBox = ground->addComponent<BoxCollider>();
  // With a thickness of 0.1 around -0.06 the box reaches from -0.11 to -0.01, so its top is level
  // with the map planes.
  groundBox->size = {60, 0.1f, 60};
  // A trigger answers the pointer's ray without pushing the units that stand on it.
  groundBox->isTrigger = true;

  // The grid of 15 cells: each a trigger collider on the "grid" layer with its highlight.
  GameObject* gridObj = GameObject::create("GridSelection");
  auto* grid = gridObj->addComponent<GridSelection>();
  GameObject* cells = worldChild("cells", &gridObj->transform(), {});
  grid->grid_obj = cells;
  // load accepts only 15 cells, so the count needs no check here.
  for (size_t i = 0; i < stage.grid_cells.size(); ++i) {
    GameObject* cell = worldChild("cell" + std::to_string(i), &cells->transform(), stage.grid_cells[i]);
    cell->setLayer(kGridLayer);
    auto* box = cell->addComponent<BoxCollider>();
    box->size = {stage.cell_size, 0.1f, stage.cell_size};
    box->isTrigger = true;  // found by the pointer's ray; units stand on it without being pushed
    auto* highlight = cell->addComponent<ShapeRenderer>();
    highlight->shape = Shape::Quad;
    highlight->size = {stage.cell_size, 1, stage.cell_size};
    highlight->color = Color{1.0f, 0.95f, 0.4f, 0.8f};
    // The highlight is an ordinary renderer on the cell that starts switched off; the pale base
    // below it is what shows at rest.
    highlight->setEnabled(false);
    GameObject* base = worldChild("base", &cell->transform(), {0, -0.01f, 0});
    auto* quad = base->addComponent<ShapeRenderer>();
    quad->shape = Shape::Quad;
    // Slightly smaller than the cell, which leaves a rim of 4 percent on each side: a cell of 1.0
    // gets a quad of 0.92.
    quad->size = {stage.cell_size * 0.92f, 1, stage.cell_size * 0.92f};
    quad->color = Color{1, 1, 1, 0.35f};
    // Pushed in cell order, so index i here is the highlight of cell i. Skipping a cell in this
    // loop would shift the later ones.
    grid->grid_sprites.push_back(highlight);
  }
  // The stage's gift beside the grid: a tap opens the gift offer.
  GameObject* reward = worldChild("gift", &cells->transform(), stage.gift_position);
  auto* rewardShape = reward->addComponent<ShapeRenderer>();
  rewardShape->shape = Shape::Box;
  rewardShape->size = {0.8f, 0.8f, 0.8f};
  rewardShape->color = Color{0.9f, 0.3f, 0.6f};
  auto* giftBox = reward->addComponent<BoxCollider>();
  giftBox->size = {1.4f, 1.6f, 1.4f};  // as big as the gift's picture
  // Raised by 0.4, the box spans from -0.4 to 1.2 around the gift's position, covering the picture
  // that stands on the ground.
  giftBox->center = {0, 0.4f, 0};
  giftBox->isTrigger = true;
  reward->addComponent<ButtonCollider>()->onClick = [level] { level->OnClickGift(); };
  grid->reward = reward;

  // UI: the popup root, the HUD and the pre-battle group.
  GameObject* canvas = createCanvas("Canvas", {1080, 1920});
  // The whole layout stays on screen at any window shape (wide windows show the stage beside it).
  canvas->getComponent<CanvasScaler>()->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  canvas->addComponent<UIManager>();
  Transform* ui = &canvas->transform();

  // The first child of the canvas, and so beneath everything built later: the tutorial, the
  // pre-battle UI, the popups and at last the toast.
  GameObject* hud = createUiObject("HUD", ui);
  hud->getComponent<RectTransform>()->stretch();
  auto* uic = hud->addComponent<UIController>();
  // Builds the shared frame of a money or gem panel. The kind of component comes in as a plain
  // function pointer, which works because the lambdas passed below capture nothing.
  auto wallet = [&](const char* name, Vec2 pos, const char* sprite, WalletPanel* (*make)(GameObject*)) {
    GameObject* panel = createUiObject(name, &hud->transform(), pos, {300, 90});
    panel->addComponent<Image>()->color = Color{0, 0, 0, 0.4f};
    WalletPanel* w = make(panel);
    GameObject* icon = createUiObject("icon", &panel->transform(), {-125, 0}, {96, 96});
    auto* img = icon->addComponent<Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
    w->Coin = icon;
    return w;
  };
  // The downcast holds because the lambda beside it adds exactly this type. Change the two
  // together, as static_cast does not check.
  auto* money = static_cast<PanelMoney*>(wallet("PanelMoney", {-330, 880}, "coin",
                                                [](GameObject* o) -> WalletPanel* { return o->addComponent<PanelMoney>(); }));
  money->txtCoin = label("txt_coin", &money->transform(), {30, 0}, {220, 80}, "0");
  uic->panelMoney = money;
  uic->panelGem = static_cast<PanelGem*>(wallet("PanelGem", {0, 880}, "gem",
                                                [](GameObject* o) -> WalletPanel* { return o->addComponent<PanelGem>(); }));
  uic->panelGem->txtCoin = label("txt_gem", &uic->panelGem->transform(), {30, 0}, {220, 80}, "0");
  // Three slots 90 apart, at x = 250, 340 and 430. In each the gold and the grey key lie on the
  // same spot, with the grey one later in child order and therefore on top while both are active.
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = createUiObject("key_slot" + std::to_string(i), &hud->transform(), {250.0f + 90.0f * i, 880}, {80, 80});
    GameObject* full = createUiObject("key", &slot->transform(), {}, {70, 70});
    auto* fullImg = full->addComponent<Image>();
    fullImg->color = Color{1, 0.8f, 0.1f};
    fullImg->sprite = "key";
    GameObject* empty = createUiObject("empty", &slot->transform(), {}, {70, 70});
    auto* emptyImg = empty->addComponent<Image>();
    emptyImg->color = Color{0.3f, 0.3f, 0.3f, 0.8f};
    emptyImg->sprite = "key";
    uic->key_slots.push_back(&slot->transform());
  }

  // The level's state lives in one model shared by the scene's components: the controller directs
  // the level through it, the grid, the units and the tutorial report to it, the HUD listens to it.
  auto model = std::make_shared<LevelModel>();
  auto* lc = GameObject::create("LevelControl")->addComponent<LevelControl>(model);
  // Called before the remaining HUD widgets are assigned to uic, so a listener must not count on
  // them at this moment.
  uic->listenTo(model);
  level->model = model.get();
  grid->model = model.get();
  lc->txt_level = label("txt_level", &hud->transform(), {0, 760}, {600, 100}, "", 64);
  // Ten stars 60 apart, from x = -270 to 270, which centres the row.
  for (int i = 0; i < 10; ++i) {
    GameObject* mark = createUiObject("level_check" + std::to_string(i), &hud->transform(), {-270.0f + 60.0f * i, 680}, {40, 40});
    // A star per level of the map won so far (a gold square where pictures are missing).
    auto* star = mark->addComponent<Image>();
    star->sprite = "star";
    star->color = Color{1, 0.9f, 0.3f};
    star->raycastTarget = false;
    lc->level_checks.push_back(&mark->transform());
  }
  GameObject* progress = createUiObject("new_map_progress", &hud->transform(), {0, 620}, {600, 30});
  progress->addComponent<Image>()->color = Color{0.2f, 0.2f, 0.2f, 0.6f};
  // The bar starts at the full width of its frame, 600, and is found by its name as a child of
  // new_map_progress.
  createUiObject("bar", &progress->transform(), {}, {600, 30})->addComponent<Image>()->color = Color{0.4f, 0.8f, 1.0f};
  label("label", &progress->transform(), {0, -42}, {600, 44}, engine::tr("hud.new_map"), 30);
  lc->new_map_progress = progress;
  lc->btn_summon = button("btn_summon", &hud->transform(), {420, 600}, {160, 160}, Color{0.7f, 0.4f, 0.9f});
  roundIcon(lc->btn_summon, "summon", engine::tr("hud.summon"));
  // Needs lc->btn_summon from just above, as it hangs the badge on that button and assigns its
  // action.
  buildHudButtons(&hud->transform(), uic, lc->btn_summon);

  // The tutorial's overlay lies under the pre-battle UI, so the guided button shows above it.
  lc->tutorial = buildTutorial(ui);
  lc->tutorial->model = model.get();
  lc->tutorial->grid = grid;
  GameObject* startUi = createUiObject("start_ui", ui);
  startUi->getComponent<RectTransform>()->stretch();
  lc->start_ui = startUi;
  // Has to be the first child of start_ui, since that is the only child a new player's level
  // shows. Nothing may be added to start_ui before it.
  GameObject* startGroup = createUiObject("start_group", &startUi->transform());
  startGroup->getComponent<RectTransform>()->stretch();
  // The buy area fills the lower part of the screen, below the grid.
  GameObject* tray = createUiObject("buy_tray", &startGroup->transform(), {0, -710}, {1080, 540});
  auto* trayImg = tray->addComponent<Image>();
  trayImg->color = Color{0.27f, 0.33f, 0.22f};  // opaque: the software renderer fills it without blending
  // The tray is only a background and must not catch taps meant for something else.
  trayImg->raycastTarget = false;
  lc->btn_start = button("btn_start", &startGroup->transform(), {0, -860}, {440, 140}, Color{0.2f, 0.75f, 0.3f});
  label("text", &lc->btn_start->transform(), {}, {420, 120}, engine::tr("hud.start"), 64);
  // The buy buttons are children of start_ui itself: a new player's level shows only its first
  // child, and the tutorial then shows the one button it guides to.
  Transform* bg = &startUi->transform();
  const Color buyColor{0.95f, 0.75f, 0.2f}, videoColor{0.45f, 0.3f, 0.85f};
  // Each buy button shows what it buys, a coin and the price; the video offer in its place (when
  // coins are short) is a free unit for a video, in the offers' colour with the video icon.
  auto priceTag = [](GameObject* b, const char* unit, Vec2 at, float size) {
    // The Vec2 is not a position here: its x places the unit and its y places the coin, both on
    // the horizontal axis. {-135, -45} with size 110 gives a unit picture at x = -135 and a coin
    // of 55 at x = -45.
    createUiObject("unit", &b->transform(), {at.x, 0}, {size, size})->addComponent<Image>()->sprite = unit;
    createUiObject("coin", &b->transform(), {at.y, 0}, {size * 0.5f, size * 0.5f})->addComponent<Image>()->sprite = "coin";
  };
  auto videoTag = [](GameObject* b, const char* unit) {
    // Same idea with fixed places, as the video offers share one button size of 400 x 150.
    createUiObject("unit", &b->transform(), {-130, 0}, {110, 110})->addComponent<Image>()->sprite = unit;
    createUiObject("video", &b->transform(), {-40, 0}, {70, 70})->addComponent<Image>()->sprite = "video";
  };
  lc->buy_animal = button("buy_animal", bg, {-280, -560}, {400, 150}, buyColor);
  priceTag(lc->buy_animal, "animal_e1", {-135, -45}, 110);
  lc->txt_animal = label("txt_animal", &lc->buy_animal->transform(), {70, 0}, {240, 100}, "0");
  // Lies exactly on buy_animal, so just one of the pair should be active at a time; being created
  // later, this one would cover the other. The human pair works alike.
  lc->notbuy_animal = button("notbuy_animal", bg, {-280, -560}, {400, 150}, videoColor);
  videoTag(lc->notbuy_animal, "animal_e1");
  label("text", &lc->notbuy_animal->transform(), {70, 0}, {220, 100}, engine::tr("hud.free"), 44);
  lc->notbuy_animal_hotx4 = badge("notbuy_animal_hotx4", &lc->notbuy_animal->transform(), {150, 60}, "x4", Color{1, 0.3f, 0.2f});
  // Shares its place with the x4 badge, so these two also exclude each other.
  lc->notbuy_animal_hotx3 = badge("notbuy_animal_hotx3", &lc->notbuy_animal->transform(), {150, 60}, "x3", Color{1, 0.5f, 0.2f});
  lc->buy_human = button("buy_human", bg, {280, -560}, {400, 150}, buyColor);
  priceTag(lc->buy_human, "human_e1", {-135, -45}, 110);
  lc->txt_human = label("txt_human", &lc->buy_human->transform(), {70, 0}, {240, 100}, "0");
  lc->notbuy_human = button("notbuy_human", bg, {280, -560}, {400, 150}, videoColor);
  videoTag(lc->notbuy_human, "human_e1");
  label("text", &lc->notbuy_human->transform(), {70, 0}, {220, 100}, engine::tr("hud.free_x2"), 44);
  // The big purchases buy one unit of tier 4 or 7: its picture with the tier's badge stands on the button.
  auto tierIcon = [](const char* name, GameObject* b, const std::string& sprite, const char* tier) {
    // The tiers' icons are stacked on the same spot of the button, so showing tier 7 means hiding
    // tier 4.
    GameObject* o = createUiObject(name, &b->transform(), {-140, 0}, {110, 110});
    auto* img = o->addComponent<Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
    label("tier", &o->transform(), {}, {110, 110}, tier, 30);
    return o;
  };
  auto bigBuy = [&](const char* name, Vec2 at) {
    // Colour, size and coin are common to the two big purchases; price text and tier icons are
    // added by the caller.
    GameObject* b = button(name, bg, at, {400, 120}, Color{1.0f, 0.6f, 0.2f});
    createUiObject("coin", &b->transform(), {-40, 0}, {56, 56})->addComponent<Image>()->sprite = "coin";
    return b;
  };
  // Centred at -720 with height 120, it tops out at -660 and leaves 25 units below the first row,
  // which ends at -635.
  lc->buy_animal2 = bigBuy("buy_animal2", {-280, -720});
  lc->txt_animal2 = label("txt_animal2", &lc->buy_animal2->transform(), {80, 0}, {220, 90}, "0", 40);
  lc->i_animal4 = tierIcon("i_animal4", lc->buy_animal2, "animal_e4", "4");
  lc->i_animal7 = tierIcon("i_animal7", lc->buy_animal2, "animal_e7", "7");
  lc->buy_human2 = bigBuy("buy_human2", {280, -720});
  lc->txt_human2 = label("txt_human2", &lc->buy_human2->transform(), {80, 0}, {220, 90}, "0", 40);
  lc->i_human4 = tierIcon("i_human4", lc->buy_human2, "human_e4", "4");
  lc->i_human7 = tierIcon("i_human7", lc->buy_human2, "human_e7", "7");
  lc->txt_all_positio_filled = label("txt_all_positio_filled", bg, {0, -560}, {800, 100}, engine::tr("hud.grid_full"), 44)->gameObject();
  // Occupies the row of the buy buttons, so it starts hidden and is meant to appear in their stead
  // when the grid has no room.
  lc->txt_all_positio_filled->setActive(false);
  // Gives the two basic buy buttons a pointing hand, hidden at first. It ignores taps because it
  // overlaps the button it points at.
  for (GameObject* b : {lc->buy_animal, lc->buy_human}) {
    GameObject* hand = createUiObject("hand", &b->transform(), {120, -60}, {80, 80});
    auto* img = hand->addComponent<Image>();
    img->color = Color{1, 1, 1, 0.95f};
    img->sprite = "hand";
    img->raycastTarget = false;
    hand->setActive(false);
  }
  // These actions look up LevelControl::instance at the moment of the tap and hold no pointer
  // themselves; an instance must exist whenever one of the buttons can be pressed.
  onClick(lc->buy_animal, [] { LevelControl::instance->BuyAnimal(); });
  onClick(lc->buy_human, [] { LevelControl::instance->BuyBow(); });
  onClick(lc->buy_animal2, [] { LevelControl::instance->BuyAnimal2(); });
  onClick(lc->buy_human2, [] { LevelControl::instance->BuyBow2(); });
  onClick(lc->btn_start, [] { LevelControl::instance->StartBattle(); });
  onClick(lc->notbuy_animal, [] { LevelControl::instance->BuyAnimalByAds(); });
  onClick(lc->notbuy_human, [] { LevelControl::instance->BuyBowByAds(); });
  GameObject* addAlly = button("btn_add_ally", &hud->transform(), {380, -760}, {220, 150}, Color{0.95f, 0.6f, 0.2f});
  createUiObject("video", &addAlly->transform(), {-50, 0}, {80, 80})->addComponent<Image>()->sprite = "video";
  label("text", &addAlly->transform(), {40, 0}, {120, 120}, "+1", 48);
  onClick(addAlly, [] { LevelControl::instance->AddAllyInBattle(); });
  addAlly->setActive(false);
  // The component sits on the HUD and not on the button, because the button itself starts
  // inactive.
  hud->addComponent<BattleOnlyUi>()->target = addAlly;

  // Effects of the controller.
  lc->win_par = worldChild("win_par", nullptr, {0, 2, 0})->addComponent<ParticleSystem>();
  lc->win_par->duration = 2.0;
  lc->gold_level_bonus = worldChild("gold_level_bonus", nullptr, {0, 2, 0})->addComponent<ParticleSystem>();
  // Keeps running once started, unlike win_par with its limit of 2 seconds.
  lc->gold_level_bonus->loop = true;

  buildPopups(ui, uic);
  // Possible only after buildPopups, which creates both objects and stores them in uic.
  grid->btn_delete = uic->btn_delete;
  grid->deletePopup = uic->deletePopup;
  if (uic->deletePopup) uic->deletePopup->model = model.get();
  // Called after the HUD and the first popups, so what it adds to the canvas shows above them; the
  // bonus offer and the toast follow in turn.
  buildMetaPopups(ui, uic, content);
  uic->bonusLevelPopup = buildBonusLevelPopup(ui);
  buildToast(ui, uic);
  lc->level_bonus = buildBonusLayouts(content);
  lc->levelobj = level;
  lc->grid = grid;
  // Points into the content that was passed in and copies nothing, so these tables must neither
  // move nor be freed while the controller is in use.
  lc->level_data = &content.levels;
  lc->animal_level_data = &content.units;
  // Fills four lists in step, 60 templates in all. The index is the zero-based tier, so entry 0 is
  // e1 and entry 14 is e15, matching the evolution numbers in the level table.
  for (int tier = 0; tier < GameContent::kTiers; ++tier) {
    lc->enemy_animal_evolutions.push_back(makeEnemyTemplate(content.templates.animal, ::animal_type::animal, tier));
    lc->enemy_human_evolutions.push_back(makeEnemyTemplate(content.templates.human, ::animal_type::human, tier));
    lc->animal_evolutions.push_back(makeAllyTemplate(content.templates.animal, ::animal_type::animal, tier));
    lc->human_evolutions.push_back(makeAllyTemplate(content.templates.human, ::animal_type::human, tier));
  }
}

// Takes shared ownership of the content, which is what lets the game scene keep raw pointers into
// it.
void registerScenes(std::shared_ptr<const GameContent> content) {
  SceneManager& sm = Engine::instance().scenes();
  // Set once ahead of any scene, so the scales are in place before a figure is measured or drawn.
  unit_figure::setTierScales(content->templates.animal.scale, content->templates.human.scale);
  sm.registerScene(0, "Splash", [] { buildSplashScene(); });
  // The lambda copies the shared pointer, so the content lives as long as this registration does,
  // even if the caller drops its own. The scene can be built again from the same data.
  sm.registerScene(1, "Home", [content] { buildGameScene(*content); });
}

}  // namespace scenes
