#pragma once
// What the level model announces. The game scene's own components (the controller, the grid, the
// units) change the level through the model; the HUD, the panels and the popups subscribe to these
// events. Events named ...Due or ...Wanted are requests to whoever shows that part of the screen;
// a request with a field to fill is answered by the handler that shows it.
#include <cstdint>
#include <string>

#include "game/GameTypes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Ally;

// Where a level stands: before the start, while the battle is fought, and its result.
enum class BattlePhase { idle, fighting, won, lost };

enum class Wallet { coin, gem, key };

namespace level_events {

// A wallet's stored total changed (coins, gems or keys); `from`, when given, is the UI element the
// reward was earned at (its panel flies coins from there).
struct WalletChanged {
  Wallet wallet;
  int64_t total;
  const engine::GameObject* from = nullptr;
};

// A level is being loaded: the stage is clear and the new level not yet built.
struct LevelLoading {
  int level;  // 0-based index
};

// The tier-1 prices were computed again.
struct PricesChanged {
  int64_t animal;
  int64_t human;
};

// A unit was put on a cell (saved: it joined the stored team; otherwise restored or a fused unit).
struct UnitPlaced {
  Ally* ally;
  int cell;
  bool saved;
};

// A unit of the team changed cells.
struct UnitMoved {
  int from;
  int to;
};

// Two units became one of the next tier; newBest: no unit of that kind had reached it before.
struct UnitsMerged {
  Ally* result;
  int cell;
  bool newBest;
};

// A unit left the grid: deleted by the player (dead = false) or fallen in battle (dead = true).
struct UnitRemoved {
  Ally* ally;
  bool dead;
};

// The battle phase changed.
struct PhaseChanged {
  BattlePhase phase;
};

// One side's registry emptied: the battle is decided (at most once per level).
struct LevelEnded {
  ::winstatus result;
};

// Requests from the grid and the deletion popup, carried out by the level controller.
struct MergeWanted {
  Ally* onCell;
  Ally* held;
};
struct DeleteWanted {
  Ally* ally;
};

// A short message for the player: a refusal (success = false) or good news.
struct Notice {
  std::string text;
  bool success;
};

// The end presentation: three keys open the lucky box first (the handler that opens it names its
// object, which the presentation waits on), then the result popup.
struct LuckyBoxDue {
  engine::GameObject* box = nullptr;
};
struct ResultDue {
  bool win;
  bool shown = false;
};

// The close-up of a new tier ended: its card is due (kind, 1-based tier).
struct NewTierShown {
  animal_type kind;
  int tier;
};

// A unit was bought with gems (the summon screen closes).
struct GemPurchaseMade {};

// The gift on the stage was tapped.
struct GiftWanted {};

// An enemy dropped a key: the key counts at once; the flight needs the slot it lands in (the
// handler names it) and, once landed, the slots are drawn again.
struct KeyFlightDue {
  engine::Transform* slot = nullptr;
};
struct KeyLanded {};

}  // namespace level_events
