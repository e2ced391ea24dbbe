#pragma once
#include "units/Arrow.h"
