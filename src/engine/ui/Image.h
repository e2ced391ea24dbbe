#pragma once
#include "engine/ui/Graphic.h"
