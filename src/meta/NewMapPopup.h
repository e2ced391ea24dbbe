#pragma once
// Presents a newly reached map (placeholder until its contents are built).
#include "foundation/Popup.h"

class NewMapPopup : public Popup {};
