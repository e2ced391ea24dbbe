#pragma once
// The one-time offer of coins (placeholder until its contents are built).
#include "foundation/Popup.h"

class Only1TimePopup : public Popup {};
