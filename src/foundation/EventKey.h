/*
 * Identifies the events that EventManager dispatches, with explicit numbers.
 */
#pragma once
#include <cstdint>

enum class EventKey : int32_t {
  AssignPlayer = 0,
  CheckpointEndgame = 1,
  Endgame = 2,
  LoadScene = 3,
  LoadLevel = 4,
};
