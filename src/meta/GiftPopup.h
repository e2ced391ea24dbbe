#pragma once
// The gift offer (placeholder until its contents are built).
#include "foundation/Popup.h"

class GiftPopup : public Popup {};
