#include "game/LevelBonus.h"

LevelBonus* LevelBonus::instance = nullptr;
