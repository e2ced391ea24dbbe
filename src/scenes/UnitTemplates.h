#pragma once
// Builders of the unit templates: one per kind and tier, for allies and for enemies.
#include "engine/scene/Template.h"
#include "game/GameTypes.h"
#include "scenes/TemplateData.h"

namespace scenes {

// Name "animal_e3" / "enemy_human_e7" style; the model, clips, colliders, health bar, projectiles,
// hit effects (and for enemies floating texts and a key) as the kind's template data gives.
engine::TemplatePtr makeAllyTemplate(const UnitTemplateData& data, ::animal_type kind, int tier);
engine::TemplatePtr makeEnemyTemplate(const UnitTemplateData& data, ::animal_type kind, int tier);

}  // namespace scenes
