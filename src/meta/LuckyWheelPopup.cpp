#include "meta/LuckyWheelPopup.h"

double LuckyWheelPopup::spin_at = 0;
