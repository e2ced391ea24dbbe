#pragma once
// The five-star rating dialog (placeholder until its contents are built).
#include "foundation/Popup.h"

class RatingPopup : public Popup {};
