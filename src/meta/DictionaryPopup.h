#pragma once
// The collection of unit tiers (placeholder until its contents are built).
#include "foundation/Popup.h"

class DictionaryPopup : public Popup {};
