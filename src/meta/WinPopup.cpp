#include "meta/WinPopup.h"

bool WinPopup::isWin = true;
