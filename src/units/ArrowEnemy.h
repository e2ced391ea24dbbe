/*
 * Arrow that homes on the nearest ally and recognises it by tag.
 */
#pragma once
#include "units/Arrow.h"

class ArrowEnemy : public Arrow<Ally> {
 protected:
  Ally* nearestOpponent() const override;
  const char* opponentTag() const override { return "ally"; }
};
