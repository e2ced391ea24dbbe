#pragma once
// The summon screen that sells tiers for gems (placeholder until its contents are built).
#include "foundation/Popup.h"

class SummonPopup : public Popup {};
