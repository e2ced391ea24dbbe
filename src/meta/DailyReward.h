#pragma once
// The seven-day calendar of free units (placeholder until its contents are built).
#include "foundation/Popup.h"

class DailyReward : public Popup {};
